#pragma once
// Reads an app-list reply body (a JSON array of objects) into AppObject records. Never fails: an empty,
// malformed or truncated body, or a top-level value that is not an array, gives an empty list, and
// elements that are not objects are passed over. Any thread.

#include "foundation/Value.h"

class AppTopListJsonParser {
public:
    // A new list of AppObject records (as object values), in the body's order.
    [[nodiscard]] static ns::Array getTopAppObjArray(const ns::Data& body);
};

