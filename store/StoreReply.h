#pragma once
// Reading the store's replies: one MessagePack object whose lists are each wrapped in a map, under the
// key "_items". Every value is tested for its kind before use. Pure functions; any thread.

#include "foundation/Value.h"

#include <cstdint>

struct StoreReply {
    // The reply's object; null when the body does not begin with a complete MessagePack object.
    static ns::Value decode(const ns::Data& body);
    // The list under "_items" of a map; null when the value is not a map or its "_items" is not an array.
    static const ns::Array* items(const ns::Value& wrapped);
    // The answer points into the value: a temporary would leave it dangling.
    static const ns::Array* items(ns::Value&&) = delete;
    // A number or a decimal text as a signed 32-bit value (clamped to its range); 0 for anything else.
    static std::int32_t int32Value(const ns::Value& value);
};
