/*
 * Reverses KeyedArchiver. The constructor checks the archive header and points m_current at
 * "$top". Each decode call reads the escaped key from m_current and passes object nodes to
 * decodeNode, which rebuilds arrays, "$dictionary" wrappers, nulls, "$ref" lookups and class
 * nodes. decodeCodingObject makes the object, registers it under its id, and points m_current at
 * its node while initWithCoder reads its keys. Once the first failure is kept, field and
 * decodeNode answer null, so the remaining decodes wind down with empty results.
 */
#include "foundation/KeyedUnarchiver.h"

#include "foundation/Coding.h"
#include "foundation/KeyedArchive.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"

namespace ns {

namespace {

Value objectValue(Ref<Object> object)
{
    // An empty reference becomes a plain null Value rather than a Value holding no object.
    return object ? Value(std::move(object)) : Value();
}

} // namespace

KeyedUnarchiver::KeyedUnarchiver(Value archive) : m_archive(std::move(archive))
{
    // The archiver name, the exact version and a dictionary under "$top" must all hold. Otherwise
    // m_current stays null and every key reads as missing.
    if (m_archive[keyed_archive::kArchiver].asText() != keyed_archive::kArchiverName
        || m_archive[keyed_archive::kVersion].asInteger() != keyed_archive::kArchiveVersion
        || !m_archive[keyed_archive::kTop].isDictionary()) {
        fail("it is not a keyed archive");
        return;
    }
    // Points into m_archive, which this unarchiver owns, so the pointer stays valid for its whole
    // life.
    m_current = m_archive.find(keyed_archive::kTop);
}

void KeyedUnarchiver::fail(std::string reason)
{
    // Only the first reason is kept; later failures are usually consequences of it.
    if (!m_failure)
        m_failure = std::move(reason);
}

const Value& KeyedUnarchiver::field(std::string_view key) const
{
    // Before a valid header, or after any failure, every key reads as missing, so the scalar
    // decoders answer false or 0.
    if (!m_current || m_failure)
        return Value::null();
    return (*m_current)[keyed_archive::escapedKey(key)];
}

Value KeyedUnarchiver::decodeObjectForKey(std::string_view key)
{
    const Value& node = field(key);
    // A missing key answers null without counting as a failure.
    return node.isNull() ? Value() : decodeNode(node);
}

bool KeyedUnarchiver::decodeBoolForKey(std::string_view key)
{
    const Value& node = field(key);
    // A missing key or a node of another kind reads as false.
    return node.isNumber() && node.boolValue();
}

std::int32_t KeyedUnarchiver::decodeIntForKey(std::string_view key)
{
    // A stored value outside the 32-bit range is narrowed by the cast, not clamped.
    return static_cast<std::int32_t>(decodeIntegerForKey(key));
}

std::int64_t KeyedUnarchiver::decodeIntegerForKey(std::string_view key)
{
    const Value& node = field(key);
    return node.isNumber() ? node.integerValue() : 0;
}

double KeyedUnarchiver::decodeDoubleForKey(std::string_view key)
{
    const Value& node = field(key);
    return node.isNumber() ? node.doubleValue() : 0.0;
}

float KeyedUnarchiver::decodeFloatForKey(std::string_view key)
{
    return static_cast<float>(decodeDoubleForKey(key));
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key)
{
    // True for any stored node, even an object node whose decoding would fail.
    return !field(key).isNull();
}

Value KeyedUnarchiver::decodeNode(const Value& node)
{
    if (m_failure)
        return {};
    switch (node.type()) {
    case Value::Type::Array: {
        Array items;
        items.reserve(node.count());
        for (const auto& item : node.asArray())
            items.push_back(decodeNode(item));
        return items;
    }
    case Value::Type::Dictionary: {
        // Checked first because an object node also holds "$id" and arbitrary escaped own keys.
        if (node.contains(keyed_archive::kClass))
            return decodeCodingObject(node);
        if (const Value* ref = node.find(keyed_archive::kRef)) {
            // The id must belong to an object already decoded or still being decoded, since
            // objects are registered before their initWithCoder runs; that is how cycles resolve.
            const auto found = m_objects.find(ref->asInteger());
            if (!ref->isInteger() || found == m_objects.end()) {
                fail("an object reference leads nowhere");
                return {};
            }
            return objectValue(found->second);
        }
        if (node.contains(keyed_archive::kNull))
            return {};
        if (const Value* contents = node.find(keyed_archive::kDictionary); contents && contents->isDictionary()) {
            Dictionary decoded;
            for (const auto& [key, item] : contents->asDictionary())
                decoded.insert_or_assign(key, decodeNode(item));
            return decoded;
        }
        fail("it holds a malformed node");
        return {};
    }
    // The archiver never writes a raw null or object into the tree (nulls become "$null" markers),
    // so either one means the tree was not made by it.
    case Value::Type::Null:
    case Value::Type::Object:
        fail("it holds a malformed node");
        return {};
    default:
        return node;
    }
}

Value KeyedUnarchiver::decodeCodingObject(const Value& node)
{
    const Value& name = node[keyed_archive::kClass];
    const Value& id = node[keyed_archive::kId];
    // A repeated id fails, so each id is defined by exactly one object node.
    if (!name.isText() || !id.isInteger() || m_objects.contains(id.asInteger())) {
        fail("it holds a malformed object");
        return {};
    }
    // An unknown name yields no object, or one that does not adopt Coding; both fail below.
    Ref<Object> object = makeCodingObject(name.asText());
    auto* coding = dynamic_cast<Coding*>(object.get());
    if (!coding) {
        fail("the class \"" + name.asText() + "\" is unknown");
        return {};
    }
    // Known before its own keys are read, so that references back to it inside them find it.
    m_objects.emplace(id.asInteger(), object);
    const Value* outer = m_current;
    m_current = &node;
    // The node's class and id entries are visible to initWithCoder only under their reserved
    // names, which escaped own keys never reach.
    Ref<Object> initialised = coding->initWithCoder(*this);
    m_current = outer;
    // initWithCoder may answer a different object than the one allocated. Later references get the
    // returned object, while references resolved during its own decoding got the allocated one.
    m_objects.insert_or_assign(id.asInteger(), initialised);
    return objectValue(std::move(initialised));
}

Value KeyedUnarchiver::unarchiveObjectWithValue(const Value& archive)
{
    KeyedUnarchiver unarchiver(archive);
    Value root = unarchiver.decodeObjectForKey(keyed_archive::kRootKey);
    if (unarchiver.failed()) {
        log("KeyedUnarchiver: cannot unarchive: " + *unarchiver.failure());
        return {};
    }
    return root;
}

Value KeyedUnarchiver::unarchiveObjectWithData(const Data& data)
{
    const Value archive = PropertyList::read(data);
    // Bytes that do not read as a property list answer null without going on to the archive
    // checks.
    if (archive.isNull())
        return {};
    return unarchiveObjectWithValue(archive);
}

} // namespace ns
