#pragma once
// Reads a topic-list reply body (a JSON array of objects) into Topic records. Never fails: an empty,
// malformed or truncated body, or a top-level value that is not an array, gives an empty list, and
// elements that are not objects are passed over. Any thread.

#include "foundation/Value.h"

class TopicJsonParser {
public:
    // A new list of Topic records (as object values), in the body's order.
    [[nodiscard]] static ns::Array getTopicList(const ns::Data& body);
};

