#include "store/StoreReplyView.h"

#include "foundation/MessagePack.h"
#include "foundation/Text.h"
#include "foundation/Value.h"

#include <msgpack.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <string>

namespace {

// An unsigned integer the platform's decoding keeps as an integer; a larger one becomes a real.
bool fitsInteger(std::uint64_t value) { return value <= static_cast<std::uint64_t>(INT64_MAX); }

// Whether a key that is not a text is named by the text: the platform's decoding names it by its
// description. Such keys are rare enough that packing one again and decoding it with the platform is cheap.
bool otherKeyMatches(const msgpack_object& key, std::string_view text)
{
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
    bool matches = false;
    if (msgpack_pack_object(&packer, key) == 0) {
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(buffer.data), buffer.size);
        matches = ns::MessagePack::decode(bytes).description() == text;
    }
    msgpack_sbuffer_destroy(&buffer);
    return matches;
}

bool keyMatches(const msgpack_object& key, std::string_view text)
{
    if (key.type != MSGPACK_OBJECT_STR)
        return otherKeyMatches(key, text);
    // Most keys are a few letters long: the first one tells most of them apart without a call.
    return key.via.str.size == text.size()
        && (text.empty() || (key.via.str.ptr[0] == text[0] && std::memcmp(key.via.str.ptr, text.data(), text.size()) == 0));
}

} // namespace

bool StoreReplyView::isMap() const { return m_object && m_object->type == MSGPACK_OBJECT_MAP; }

bool StoreReplyView::isArray() const { return m_object && m_object->type == MSGPACK_OBJECT_ARRAY; }

bool StoreReplyView::isText() const { return m_object && m_object->type == MSGPACK_OBJECT_STR; }

bool StoreReplyView::isNumber() const
{
    if (!m_object)
        return false;
    switch (m_object->type) {
    case MSGPACK_OBJECT_BOOLEAN:
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
    case MSGPACK_OBJECT_FLOAT32:
    case MSGPACK_OBJECT_FLOAT64:
        return true;
    default:
        return false;
    }
}

bool StoreReplyView::isInteger() const
{
    return m_object
        && (m_object->type == MSGPACK_OBJECT_NEGATIVE_INTEGER
            || (m_object->type == MSGPACK_OBJECT_POSITIVE_INTEGER && fitsInteger(m_object->via.u64)));
}

StoreReplyView StoreReplyView::operator[](std::string_view key) const
{
    if (!isMap())
        return {};
    const msgpack_object_map& map = m_object->via.map;
    for (std::uint32_t i = map.size; i-- > 0;) {
        if (keyMatches(map.ptr[i].key, key))
            return StoreReplyView(&map.ptr[i].val);
    }
    return {};
}

StoreReplyView StoreReplyView::items() const
{
    const StoreReplyView list = (*this)["_items"];
    return list.isArray() ? list : StoreReplyView();
}

std::size_t StoreReplyView::count() const { return isArray() ? m_object->via.array.size : 0; }

StoreReplyView StoreReplyView::at(std::size_t index) const
{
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
    case MSGPACK_OBJECT_BOOLEAN:
        return m_object->via.boolean ? 1 : 0;
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
        return fitsInteger(m_object->via.u64) ? static_cast<std::int64_t>(m_object->via.u64) : INT64_MAX;
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        return m_object->via.i64;
    case MSGPACK_OBJECT_FLOAT32:
    case MSGPACK_OBJECT_FLOAT64:
        return ns::Value(m_object->via.f64).integerValue();
    case MSGPACK_OBJECT_STR:
        return ns::longLongValue(text());
    default:
        return 0;
    }
}

std::int32_t StoreReplyView::int32Value() const
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(integerValue(), INT32_MIN, INT32_MAX));
}

double StoreReplyView::doubleValue() const
{
    if (!m_object)
        return 0.0;
    switch (m_object->type) {
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
        return static_cast<double>(m_object->via.u64);
    case MSGPACK_OBJECT_FLOAT32:
    case MSGPACK_OBJECT_FLOAT64:
        return m_object->via.f64;
    case MSGPACK_OBJECT_STR:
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
    case MSGPACK_OBJECT_BOOLEAN:
        return m_object->via.boolean;
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
        return m_object->via.u64 != 0;
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        return m_object->via.i64 != 0;
    case MSGPACK_OBJECT_FLOAT32:
    case MSGPACK_OBJECT_FLOAT64:
        return m_object->via.f64 != 0.0;
    case MSGPACK_OBJECT_STR:
        return ns::boolValue(text());
    default:
        return false;
    }
}
