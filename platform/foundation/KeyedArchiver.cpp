/*
 * Builds the archive tree laid out in KeyedArchiver.h. Each encode call stores a node under its
 * escaped key in m_current, which is the dictionary of the object being encoded, or m_top at the
 * outer level. Object values go through encodeNode and encodeCodingObject. Those give each new
 * object the next id and point m_current at that object's own fields while its encodeWithCoder
 * runs. The first failure is kept in m_failure, later object encodes are skipped, and
 * finishEncoding then answers null.
 */
#include "foundation/KeyedArchiver.h"

#include "foundation/Coding.h"
#include "foundation/KeyedArchive.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"

namespace ns {

namespace {

// The marker for a null inside an array or dictionary; a null handed straight to encodeObject is
// not stored at all.
Value nullNode()
{
    return Dictionary { { std::string(keyed_archive::kNull), true } };
}

} // namespace

void KeyedArchiver::store(std::string_view key, Value node)
{
    // Encoding the same key twice keeps the last node; an own key such as "$id" is stored as
    // "$$id", so it cannot be mistaken for the reserved one.
    m_current->insert_or_assign(keyed_archive::escapedKey(key), std::move(node));
}

void KeyedArchiver::encodeObject(const Value& object, std::string_view key)
{
    // A null or empty reference leaves the key absent, so a decoder reads it as missing. After a
    // failure the archive will be discarded, so nothing more is built.
    if (object.isNull() || (object.isObject() && !object.asObject()) || m_failure)
        return;
    store(key, encodeNode(object));
}

void KeyedArchiver::encodeBool(bool value, std::string_view key)
{
    store(key, value);
}

void KeyedArchiver::encodeInt(std::int32_t value, std::string_view key)
{
    store(key, value);
}

void KeyedArchiver::encodeInteger(std::int64_t value, std::string_view key)
{
    store(key, value);
}

void KeyedArchiver::encodeDouble(double value, std::string_view key)
{
    store(key, value);
}

void KeyedArchiver::encodeFloat(float value, std::string_view key)
{
    store(key, value);
}

Value KeyedArchiver::encodeNode(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return nullNode();
    case Value::Type::Array: {
        Array nodes;
        nodes.reserve(value.count());
        for (const auto& item : value.asArray())
            nodes.push_back(encodeNode(item));
        return nodes;
    }
    case Value::Type::Dictionary: {
        Dictionary nodes;
        for (const auto& [key, item] : value.asDictionary())
            nodes.insert_or_assign(key, encodeNode(item));
        // Wrapping a plain dictionary under "$dictionary" keeps it apart from object, "$ref" and
        // "$null" nodes; its inner keys need no escaping because the wrapper is its only key.
        return Dictionary { { std::string(keyed_archive::kDictionary), std::move(nodes) } };
    }
    case Value::Type::Object:
        return encodeCodingObject(value.asObject());
    default:
        // Texts, numbers, booleans, data and dates are already property-list nodes and pass
        // unchanged.
        return value;
    }
}

Value KeyedArchiver::encodeCodingObject(const Ref<Object>& object)
{
    if (!object)
        return nullNode();
    // The id is registered before encodeWithCoder runs, so an object reached again, even from
    // inside its own fields, becomes a reference such as {"$ref": 0}.
    if (const auto archived = m_ids.find(object.get()); archived != m_ids.end())
        return Dictionary { { std::string(keyed_archive::kRef), archived->second } };
    auto* coding = dynamic_cast<Coding*>(object.get());
    const auto name = coding ? codingClassName(*object) : std::nullopt;
    if (!name) {
        if (!m_failure)
            m_failure = "the class " + object->className() + " is not registered for archiving";
        // The empty node stored for this key never reaches an archive, because finishEncoding
        // answers null once m_failure is set.
        return {};
    }
    // Ids count up from 0 in order of first encounter, since m_ids grows by exactly one per
    // archived object.
    const auto id = static_cast<std::int64_t>(m_ids.size());
    m_ids.emplace(object.get(), id);
    m_encoded.push_back(object);

    Dictionary fields { { std::string(keyed_archive::kClass), *name }, { std::string(keyed_archive::kId), id } };
    // The saved pointer acts as a stack: nested objects each swap in their own fields and restore
    // the outer dictionary, so the outer object's later keys land in the right place.
    Dictionary* outer = m_current;
    m_current = &fields;
    coding->encodeWithCoder(*this);
    m_current = outer;
    return fields;
}

Value KeyedArchiver::finishEncoding()
{
    if (m_failure) {
        log("KeyedArchiver: cannot archive: " + *m_failure);
        return {};
    }
    return Dictionary {
        { std::string(keyed_archive::kArchiver), std::string(keyed_archive::kArchiverName) },
        { std::string(keyed_archive::kVersion), keyed_archive::kArchiveVersion },
        { std::string(keyed_archive::kTop), m_top },
    };
}

Value KeyedArchiver::archivedValueWithRootObject(const Value& root)
{
    // A fresh archiver per call, so ids and failures never carry over between archives.
    KeyedArchiver archiver;
    archiver.encodeObject(root, keyed_archive::kRootKey);
    return archiver.finishEncoding();
}

std::optional<Data> KeyedArchiver::archivedDataWithRootObject(const Value& root)
{
    const Value archive = archivedValueWithRootObject(root);
    // A null tree means the failure was already logged, so no bytes are written.
    if (archive.isNull())
        return std::nullopt;
    return PropertyList::write(archive, PropertyList::Format::Binary);
}

} // namespace ns
