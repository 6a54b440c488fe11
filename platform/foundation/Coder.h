#pragma once
// What an archivable object writes its state to and reads it from (see Coding.h). KeyedArchiver answers the
// encode... calls and KeyedUnarchiver the decode... calls; a coder asked in the other direction does nothing
// and answers 0, false or null, as a message to nothing would. Absent keys decode as 0, false or null.
// A coder is used by one thread at a time.

#include "foundation/Value.h"

#include <cstdint>
#include <string_view>

namespace ns {

class Coder {
public:
    virtual ~Coder() = default;

    // Any value: texts, numbers, data, dates, arrays and dictionaries of values, and registered Coding objects
    // (at any depth). A null value writes nothing, so the key decodes as absent.
    virtual void encodeObject(const Value& object, std::string_view key) {}
    virtual void encodeBool(bool value, std::string_view key) {}
    virtual void encodeInt(std::int32_t value, std::string_view key) {}
    virtual void encodeInteger(std::int64_t value, std::string_view key) {}
    virtual void encodeDouble(double value, std::string_view key) {}
    virtual void encodeFloat(float value, std::string_view key) {}

    virtual Value decodeObjectForKey(std::string_view key) { return {}; }
    // Numbers read any number stored under the key (cutting to the asked width); other kinds read 0.
    virtual bool decodeBoolForKey(std::string_view key) { return false; }
    virtual std::int32_t decodeIntForKey(std::string_view key) { return 0; }
    virtual std::int64_t decodeIntegerForKey(std::string_view key) { return 0; }
    virtual double decodeDoubleForKey(std::string_view key) { return 0; }
    virtual float decodeFloatForKey(std::string_view key) { return 0; }
    virtual bool containsValueForKey(std::string_view key) { return false; }

    // The decoded object under the key when it is of class T, else null.
    template <class T>
    Ref<T> decodeObjectOfClass(std::string_view key)
    {
        return decodeObjectForKey(key).template asObject<T>();
    }
};

} // namespace ns
