#pragma once
// Decodes an archive tree made by KeyedArchiver (or its bytes) back into values and objects: each object is
// allocated from its registered class name and set up by its initWithCoder; an object archived once and
// referred to again comes back as the same object. Bad bytes, a malformed tree, an unknown class or a
// dangling reference fail the whole archive: the answer is null and one log line. One thread at a time.

#include "foundation/Coder.h"

#include <map>
#include <optional>
#include <string>

namespace ns {

class KeyedUnarchiver : public Coder {
public:
    // Reads the archive tree; a tree that is not an archive makes every decode answer null and failed() true.
    explicit KeyedUnarchiver(Value archive);
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    Value decodeObjectForKey(std::string_view key) override;
    bool decodeBoolForKey(std::string_view key) override;
    std::int32_t decodeIntForKey(std::string_view key) override;
    std::int64_t decodeIntegerForKey(std::string_view key) override;
    double decodeDoubleForKey(std::string_view key) override;
    float decodeFloatForKey(std::string_view key) override;
    bool containsValueForKey(std::string_view key) override;

    // Whether anything went wrong so far, and what first did.
    bool failed() const { return m_failure.has_value(); }
    const std::optional<std::string>& failure() const { return m_failure; }

    // The root object of an archive made by archivedValueWithRootObject / archivedDataWithRootObject;
    // null (and one log line) when the archive cannot be decoded.
    static Value unarchiveObjectWithValue(const Value& archive);
    static Value unarchiveObjectWithData(const Data& data);

private:
    const Value& field(std::string_view key) const;
    Value decodeNode(const Value& node);
    Value decodeCodingObject(const Value& node);
    void fail(std::string reason);

    Value m_archive;
    const Value* m_current = nullptr; // the keys of the object being decoded, inside m_archive
    std::map<std::int64_t, Ref<Object>> m_objects;
    std::optional<std::string> m_failure;
};

} // namespace ns
