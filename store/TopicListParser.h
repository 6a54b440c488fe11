#pragma once
// Reads the store's topic list: a MessagePack map whose "_items" holds one map per topic, with the keys
//   "TopicTitle", "IconUrl" (the advert picture), "SmallIconUrl" (the icon), "Desc", "UrlPad", "UrlPhone",
//   "CreateTime" (texts), "AppCount", "TopicId" (numbers or decimal texts, read as signed 32-bit values),
//   "IsAds" (number: non-zero an advertised topic, zero an ordinary one).
// The topics are split into two lists in reply order, each ranked from 1 on its own: a topic whose "IsAds"
// is absent or not a number joins the ordinary list unranked (rank 0) and takes no rank from the others.
// A value of another kind than named reads as empty (texts) or 0 (numbers). Pure; any thread.

#include "foundation/Value.h"

class TopicListParser {
public:
    static constexpr const char* kListKey = "ListArray";
    static constexpr const char* kAdKey = "ADArray";

    // {"ListArray": ordinary topics, "ADArray": advertised topics}, arrays of ns::Ref<TopicObject>; a
    // missing "_items" gives two empty lists and the walk stops at the first element that is not a map.
    // Null when the body is not a MessagePack map.
    static ns::Value getTopicListDic(const ns::Data& body);
};
