#pragma once
// A read-only view of one value of a store reply unpacked by the MessagePack library (StoreReply.h), read
// as the platform's decoding would give it as an ns::Value (foundation/MessagePack.h), without building
// that tree:
//   a map is looked up by text: a key that is not a text matches its text form (7 as "7"), and of a
//     repeated key the last one counts;
//   the kinds: a text is a str (bin and ext are not), a number a bool, an integer or a real;
//   numbers read as ns::Value reads them (an unsigned value above the signed 64-bit range is a real;
//     a text reads leniently, as the foundation's text helpers read it).
// A missing value (a key not in the map, a lookup in something else, the "_items" of something that is not
// a wrapped list) is an empty view: it is of no kind, its text is empty, its numbers 0 and it has no
// elements. A view is valid while its StoreReply and the bytes that reply was read from live.
// A reading that looks up the same keys in many maps finds them all in one walk of each map (fields).
// Any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace msgpack::v1 {
struct object;
}

class StoreReplyFields;
class StoreReplyKeys;

class StoreReplyView {
public:
    class Iterator;

    StoreReplyView() = default;
    explicit StoreReplyView(const msgpack::v1::object* object)
        : m_object(object)
    {
    }

    bool isMissing() const { return m_object == nullptr; }
    bool isMap() const;
    bool isArray() const;
    bool isText() const;
    bool isNumber() const;
    // A signed integer as the platform holds it (not a bool, not a real).
    bool isInteger() const;

    // The value under the key of a map; empty when this is not a map or has no such key.
    StoreReplyView operator[](std::string_view key) const;
    // The "_items" array of a wrapped list; empty when this is not a map or its "_items" is not an array.
    StoreReplyView items() const;
    // The value under each of the keys, as operator[] gives it, found in one walk of the map.
    StoreReplyFields fields(const StoreReplyKeys& keys) const;

    // The elements of an array (none for anything else); at() is empty past the end.
    std::size_t count() const;
    StoreReplyView at(std::size_t index) const;
    Iterator begin() const;
    Iterator end() const;

    // The text of a str; empty for any other kind.
    std::string_view text() const;
    std::int64_t integerValue() const;
    // integerValue clamped to the signed 32-bit range.
    std::int32_t int32Value() const;
    double doubleValue() const;
    bool boolValue() const;

private:
    const msgpack::v1::object* m_object = nullptr;
};

// The keys a reading looks up in many maps, numbered in the order given (at most kMaxKeys, no two alike).
// Made once, then read by any thread.
class StoreReplyKeys {
public:
    static constexpr std::size_t kMaxKeys = 16;

    StoreReplyKeys(std::initializer_list<std::string_view> keys);

    std::size_t count() const { return m_count; }
    // The number of the key; count() when the text is none of the keys.
    std::size_t indexOf(std::string_view text) const;

private:
    // Sparse enough that a probe seldom passes more than one slot.
    static constexpr std::size_t kSlots = 4 * kMaxKeys;
    static std::size_t slotOf(std::string_view text);

    std::array<std::string_view, kMaxKeys> m_keys {};
    std::size_t m_count = 0;
    // An open-addressed table: each key's number plus one in the first free slot from its hash; 0 is free.
    std::array<std::uint8_t, kSlots> m_slots {};
};

// The values under the keys of one StoreReplyKeys in one map, by the keys' numbers; empty views for the keys
// the map does not hold.
class StoreReplyFields {
public:
    StoreReplyView operator[](std::size_t index) const { return m_values[index]; }

private:
    friend class StoreReplyView;
    std::array<StoreReplyView, StoreReplyKeys::kMaxKeys> m_values {};
};

// The elements of an array, in order.
class StoreReplyView::Iterator {
public:
    StoreReplyView operator*() const { return m_array.at(m_index); }
    Iterator& operator++()
    {
        ++m_index;
        return *this;
    }
    bool operator==(const Iterator& other) const { return m_index == other.m_index; }

private:
    friend class StoreReplyView;
    Iterator(StoreReplyView array, std::size_t index)
        : m_array(array)
        , m_index(index)
    {
    }
    StoreReplyView m_array;
    std::size_t m_index;
};

inline StoreReplyView::Iterator StoreReplyView::begin() const { return { *this, 0 }; }

inline StoreReplyView::Iterator StoreReplyView::end() const { return { *this, count() }; }
