#pragma once
// The payload of a click action: the object the event concerns (not retained), an event id and further event
// data. Subclasses carry the item of a list event or the point of a tap on an image view. Main thread.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "uikit/Geometry.h"

#include <cstdint>

class AppUpdateInfo;

class EventArgs : public ns::Object {
public:
    ns::Ref<EventArgs> init() { return self<EventArgs>(); }

    ns::Ref<ns::Object> object() const { return m_object.lock(); }
    void setObject(const ns::Ref<ns::Object>& object) { m_object = object; }
    std::int64_t eventID = 0;
    ns::Value eventDic;

private:
    ns::Weak<ns::Object> m_object;
};

// An event about one download item, which the payload owns.
class AppEventArgs : public EventArgs {
public:
    ns::Ref<AppUpdateInfo> appInfo;
};

// A tap on an image view, at a point in the view's own coordinates.
class AsyncImageViewEventArgs : public EventArgs {
public:
    ui::Point ClickPoint;
};

// The same for the widget kit's image view.
class AsyncImageViewEventArgsEx : public EventArgs {
public:
    ui::Point ClickPoint;
};
