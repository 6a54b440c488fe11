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
// Any thread.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct msgpack_object;

class StoreReplyView {
public:
    class Iterator;

    StoreReplyView() = default;
    explicit StoreReplyView(const msgpack_object* object)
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
    const msgpack_object* m_object = nullptr;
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
