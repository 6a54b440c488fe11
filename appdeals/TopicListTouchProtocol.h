#pragma once
// The message a topic row sends, besides AppListProtocol, when its topic opens a list: an owner that
// adopts this too is told the row and its topic. Main thread.

#include "foundation/Object.h"

class Topic;

class TopicListTouchProtocol {
public:
    virtual ~TopicListTouchProtocol() = default;
    virtual void ItemBeTouchAndShowList(const ns::Ref<ns::Object>& sender, const ns::Ref<Topic>& topic) = 0;
};
