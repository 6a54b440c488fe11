#pragma once
// Encodes values and registered Coding objects into an archive tree, a property-list ns::Value:
//
//     { "$archiver": "ns.KeyedArchiver", "$version": 1, "$top": { key: node, ... } }
//
// where a node is a plain text, number, boolean, data or date; an array of nodes; {"$dictionary": {key: node}};
// {"$null": true} for a null inside a container; an object {"$class": name, "$id": n, key: node, ...}, whose own
// keys that start with "$" are stored with one more "$"; or {"$ref": n} for an object archived before, so that
// an object reached twice comes back as one object. The archive's bytes are the tree as a binary property list.
// Encoding an object of an unregistered class (or one that does not adopt Coding) fails the whole archive with
// one log line. One thread at a time.

#include "foundation/Coder.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class KeyedArchiver : public Coder {
public:
    KeyedArchiver() = default;
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    void encodeObject(const Value& object, std::string_view key) override;
    void encodeBool(bool value, std::string_view key) override;
    void encodeInt(std::int32_t value, std::string_view key) override;
    void encodeInteger(std::int64_t value, std::string_view key) override;
    void encodeDouble(double value, std::string_view key) override;
    void encodeFloat(float value, std::string_view key) override;

    // The archive tree of everything encoded; null (and one log line) when something could not be encoded.
    Value finishEncoding();

    // The archive of a root object stored under the key "root"; null or nothing (and one log line) on failure.
    static Value archivedValueWithRootObject(const Value& root);
    static std::optional<Data> archivedDataWithRootObject(const Value& root);

private:
    void store(std::string_view key, Value node);
    Value encodeNode(const Value& value);
    Value encodeCodingObject(const Ref<Object>& object);

    Dictionary m_top;
    Dictionary* m_current = &m_top; // the keys of the object being encoded
    std::map<const Object*, std::int64_t> m_ids;
    std::vector<Ref<Object>> m_encoded; // keeps every archived object, so no address is reused meanwhile
    std::optional<std::string> m_failure;
};

} // namespace ns
