/*
 * Reads an unpacked MessagePack tree in place through a nullable pointer to a library object.
 * Every accessor first checks for null and for the kind, so an empty view falls through to empty
 * text, 0 or false. Map lookups compare keys as text: str keys are compared in place, and other
 * keys are packed again and described by the platform. StoreReplyKeys hashes a fixed key set into
 * a small open-addressed table, so fields() can file each map entry by its key number in one
 * forward walk.
 */
#include "store/StoreReplyView.h"

#include "foundation/MessagePack.h"
#include "foundation/Text.h"
#include "foundation/Value.h"

#include <msgpack/object.hpp>
#include <msgpack/pack.hpp>
#include <msgpack/sbuffer.hpp>

#include <algorithm>
#include <cassert>
#include <climits>
#include <span>
#include <string>

namespace {

// An unsigned integer the platform's decoding keeps as an integer; a larger one becomes a real.
bool fitsInteger(std::uint64_t value) { return value <= static_cast<std::uint64_t>(INT64_MAX); }

// The text that names a key that is not a text: the platform's decoding names it by its description. Such
// keys are rare enough that packing one again and decoding it with the platform is cheap.
std::string otherKeyText(const msgpack::object& key)
{
    // The key is packed back to bytes and decoded by the platform, so its text matches the
    // platform's own naming of that key exactly.
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer>(buffer).pack(key);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size());
    return ns::MessagePack::decode(bytes).description();
}

// Only valid for a STR key; the callers check the type first, because for other kinds via.str does
// not hold the key.
std::string_view keyText(const msgpack::object& key) { return std::string_view(key.via.str.ptr, key.via.str.size); }

// Keys are a few letters long: compared in place, letter by letter, they cost less than a call.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool keyMatches(const msgpack::object& key, std::string_view text)
{
    // The costly repack in otherKeyText is reached only for keys that are not str.
    return key.type == msgpack::type::STR ? sameText(keyText(key), text) : otherKeyText(key) == text;
}

} // namespace

bool StoreReplyView::isMap() const { return m_object && m_object->type == msgpack::type::MAP; }

bool StoreReplyView::isArray() const { return m_object && m_object->type == msgpack::type::ARRAY; }

bool StoreReplyView::isText() const { return m_object && m_object->type == msgpack::type::STR; }

// A bool counts as a number, as it does in the platform's values; bin, ext, nil and containers do
// not.
bool StoreReplyView::isNumber() const
{
    if (!m_object)
        return false;
    switch (m_object->type) {
    case msgpack::type::BOOLEAN:
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER:
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return true;
    default:
        return false;
    }
}

// An unsigned value above INT64_MAX, such as 2^63, is not an integer here, because the platform
// turns it into a real.
bool StoreReplyView::isInteger() const
{
    return m_object
        && (m_object->type == msgpack::type::NEGATIVE_INTEGER
            || (m_object->type == msgpack::type::POSITIVE_INTEGER && fitsInteger(m_object->via.u64)));
}

StoreReplyView StoreReplyView::operator[](std::string_view key) const
{
    if (!isMap())
        return {};
    const msgpack::object_map& map = m_object->via.map;
    // Walks from the last entry down, so the first match is the last of any repeated key: for
    // {"a":1,"a":2}, i starts at 1 and 2 is returned. The `i-- > 0` form stops at once on an empty
    // map.
    for (std::uint32_t i = map.size; i-- > 0;) {
        if (keyMatches(map.ptr[i].key, key))
            return StoreReplyView(&map.ptr[i].val);
    }
    return {};
}

StoreReplyFields StoreReplyView::fields(const StoreReplyKeys& keys) const
{
    StoreReplyFields fields;
    if (!isMap())
        return fields;
    // Walked in order, so that of a repeated key the last one counts.
    const msgpack::object_map& map = m_object->via.map;
    for (std::uint32_t i = 0; i < map.size; ++i) {
        const msgpack::object& key = map.ptr[i].key;
        // indexOf gives keys.count() for a key that is none of the keys, which the bound on the
        // next line skips.
        const std::size_t index = key.type == msgpack::type::STR ? keys.indexOf(keyText(key)) : keys.indexOf(otherKeyText(key));
        // A later entry with the same key overwrites the earlier one, which matches operator[].
        if (index < keys.count())
            fields.m_values[index] = StoreReplyView(&map.ptr[i].val);
    }
    return fields;
}

StoreReplyView StoreReplyView::items() const
{
    // A "_items" that is missing or not an array gives an empty view, so a range loop over it runs
    // zero times.
    const StoreReplyView list = (*this)["_items"];
    return list.isArray() ? list : StoreReplyView();
}

std::size_t StoreReplyView::count() const { return isArray() ? m_object->via.array.size : 0; }

StoreReplyView StoreReplyView::at(std::size_t index) const
{
    // count() is 0 for anything but an array, so an empty or non-array view never reaches the
    // dereference.
    return index < count() ? StoreReplyView(&m_object->via.array.ptr[index]) : StoreReplyView();
}

std::string_view StoreReplyView::text() const
{
    return isText() ? std::string_view(m_object->via.str.ptr, m_object->via.str.size) : std::string_view();
}

std::int64_t StoreReplyView::integerValue() const
{
    if (!m_object)
        return 0;
    switch (m_object->type) {
    case msgpack::type::BOOLEAN:
        return m_object->via.boolean ? 1 : 0;
    case msgpack::type::POSITIVE_INTEGER:
        // An unsigned value above the signed range saturates: 2^63 gives INT64_MAX.
        return fitsInteger(m_object->via.u64) ? static_cast<std::int64_t>(m_object->via.u64) : INT64_MAX;
    case msgpack::type::NEGATIVE_INTEGER:
        return m_object->via.i64;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // Reals are converted through ns::Value, so rounding and out-of-range cases follow the
        // platform.
        return ns::Value(m_object->via.f64).integerValue();
    case msgpack::type::STR:
        // A str is parsed leniently by the foundation's text helper rather than read as 0.
        return ns::longLongValue(text());
    default:
        return 0;
    }
}

std::int32_t StoreReplyView::int32Value() const
{
    // For example, 3000000000 clamps to 2147483647 and -3000000000 clamps to -2147483648.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(integerValue(), INT32_MIN, INT32_MAX));
}

double StoreReplyView::doubleValue() const
{
    if (!m_object)
        return 0.0;
    switch (m_object->type) {
    case msgpack::type::POSITIVE_INTEGER:
        // Converted straight from u64, so a value above INT64_MAX keeps its size instead of
        // saturating. Bools and negative integers go through integerValue by the default case.
        return static_cast<double>(m_object->via.u64);
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return m_object->via.f64;
    case msgpack::type::STR:
        return ns::doubleValue(text());
    default:
        return static_cast<double>(integerValue());
    }
}

bool StoreReplyView::boolValue() const
{
    if (!m_object)
        return false;
    switch (m_object->type) {
    case msgpack::type::BOOLEAN:
        return m_object->via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
        return m_object->via.u64 != 0;
    case msgpack::type::NEGATIVE_INTEGER:
        return m_object->via.i64 != 0;
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return m_object->via.f64 != 0.0;
    case msgpack::type::STR:
        return ns::boolValue(text());
    default:
        return false;
    }
}

StoreReplyKeys::StoreReplyKeys(std::initializer_list<std::string_view> keys)
{
    assert(keys.size() <= kMaxKeys);
    for (const std::string_view key : keys) {
        // With asserts compiled out, keys past kMaxKeys are dropped here instead of overrunning
        // m_keys.
        if (m_count == kMaxKeys)
            break;
        // indexOf returns m_count for a key not yet stored, so this asserts that there are no
        // duplicates.
        assert(indexOf(key) == m_count);
        m_keys[m_count] = key;
        std::size_t slot = slotOf(key);
        // Linear probing always ends, because at most 16 of the 64 slots are ever filled.
        while (m_slots[slot] != 0)
            slot = (slot + 1) % kSlots;
        // The number stored is the index plus one, so that 0 keeps meaning a free slot.
        m_slots[slot] = static_cast<std::uint8_t>(++m_count);
    }
}

std::size_t StoreReplyKeys::indexOf(std::string_view text) const
{
    // Probes from the key's hash slot until a free slot. Reaching one means the text is absent,
    // and m_count is returned.
    for (std::size_t slot = slotOf(text); m_slots[slot] != 0; slot = (slot + 1) % kSlots) {
        const std::size_t index = m_slots[slot] - 1u;
        if (sameText(m_keys[index], text))
            return index;
    }
    return m_count;
}

std::size_t StoreReplyKeys::slotOf(std::string_view text)
{
    // The length and the two end letters tell a reading's short keys apart.
    const std::size_t hash = text.empty()
        ? 0
        : text.size() * 7 + static_cast<unsigned char>(text.front()) * 31 + static_cast<unsigned char>(text.back());
    // For example, "id" gives 2*7 + 105*31 + 100 = 3369, and 3369 % 64 is slot 41. An empty text
    // always goes to slot 0.
    return hash % kSlots;
}
