#pragma once
// One tree type for dynamic data: property lists, JSON, MessagePack, the XML tree form, user defaults,
// notification user info and archives all use it. A Value owns its children (copying copies the tree).
// Arrays and dictionaries are held in the value itself; a dictionary is a vector sorted by key (see
// FlatDictionary.h for what that means to references into it).

#include "foundation/FlatDictionary.h"
#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ns {

using Data = std::vector<std::uint8_t>;

// A moment in time as seconds since 1970-01-01 00:00:00 UTC.
struct Date {
    double secondsSince1970 = 0;
    auto operator<=>(const Date&) const = default;
};

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, Text, Data, Date, Array, Dictionary, Object };

    // The constructors and the destructor are out of line, so that a file that makes or drops values does not
    // instantiate the storage's machinery again.
    Value();
    Value(std::nullptr_t) : Value() {}
    Value(bool b);
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    Value(I i) : Value(IntegerTag {}, static_cast<std::int64_t>(i))
    {
    }
    Value(double d);
    Value(float f) : Value(static_cast<double>(f)) {}
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);
    Value(ns::Data data);
    Value(ns::Date date);
    Value(ns::Array array);
    Value(ns::Dictionary dictionary);
    Value(Ref<Object> object);
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>, int> = 0>
    Value(Ref<T> object) : Value(std::static_pointer_cast<Object>(std::move(object)))
    {
    }

    Value(const Value& other);
    // A moved-from value is null.
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isText() const { return type() == Type::Text; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }
    bool isObject() const { return type() == Type::Object; }

    // Strict accessors: the stored value when it has that type, else false, 0, an empty text or container.
    bool asBool() const;
    std::int64_t asInteger() const;
    double asReal() const;
    const std::string& asText() const;
    const ns::Data& asData() const;
    ns::Date asDate() const;
    const ns::Array& asArray() const;
    const ns::Dictionary& asDictionary() const;
    Ref<Object> asObject() const;
    template <class T>
    Ref<T> asObject() const
    {
        return std::dynamic_pointer_cast<T>(asObject());
    }

    // Lenient readings in the platform's manner: a number answers its value, a text is parsed leniently
    // ("12abc" is 12, "yes" is true), anything else answers 0, false or an empty text.
    std::int64_t integerValue() const;
    double doubleValue() const;
    bool boolValue() const;
    std::string stringValue() const;

    // Mutable access: a null value first becomes an empty container of that kind.
    ns::Array& mutableArray();
    ns::Dictionary& mutableDictionary();

    // Dictionary lookup; null when absent or when this is not a dictionary.
    const Value& operator[](std::string_view key) const;
    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Array element; null when out of range or when this is not an array.
    const Value& operator[](std::size_t index) const;
    const Value& operator[](int index) const { return (*this)[static_cast<std::size_t>(index < 0 ? SIZE_MAX : index)]; }
    // Element count of an array or dictionary, else 0.
    std::size_t count() const;

    void set(std::string key, Value value);
    void append(Value value);

    // Structural equality; integers and reals compare by value, objects by identity.
    bool operator==(const Value& other) const;

    // The text "%@" shows: a text as it stands, numbers in decimal, containers in property-list style.
    std::string description() const;

    static const Value& null();

private:
    struct IntegerTag {};
    Value(IntegerTag, std::int64_t i);

    // The stored value lives in these bytes as Value.cpp lays it out (one variant over the kinds above), so that
    // the files that make, pass and read values do not instantiate its machinery.
    struct Storage;
    Storage& storage();
    const Storage& storage() const;
    alignas(8) unsigned char m_bytes[40];
};

} // namespace ns
