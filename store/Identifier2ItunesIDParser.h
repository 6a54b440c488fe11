#pragma once
// Reads the id lookup's reply: a map whose "_items" array holds one map per app found, with its store id
// ("AppID", an integer) and its bundle identifier ("BundleName", a text). Answers bundle identifier ->
// store id, in an ns::Dictionary whose values are the ids as decoded (integers). A later element with the
// same bundle identifier replaces an earlier one. An element that is not a map, has no text
// "BundleName", or whose "AppID" is not a positive integer, is skipped. A body that is not a MessagePack
// map, or a map without "_items", answers an empty dictionary. Stateless; any thread.

#include "foundation/Value.h"

class Identifier2ItunesIDParser {
public:
    static ns::Dictionary getItunesIDs(const ns::Data& body);
};
