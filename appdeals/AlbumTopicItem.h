#pragma once
// What the tablet's topic item and the phone's topic row share: the topic they show (sourcedata), the owner
// told of a tap (touchdelegate, not retained), the picture and app count of a topic, and what a touch that
// ends inside the item opens: type 20 an app's detail, with the topic itself as the record (the owner reads
// TagOrAppID from it), type 21 the topic's list; other types nothing. Main thread.

#include "foundation/Object.h"
#include "uikit/Responder.h"

#include <cstdint>

class AppListProtocol;
class AsyncImageView;
class Topic;
namespace ui {
class Label;
class View;
} // namespace ui

class AlbumTopicItem {
public:
    static constexpr std::int32_t kShowDetailType = 20;
    static constexpr std::int32_t kShowListType = 21;

    const ns::Ref<Topic>& sourcedata() const { return m_sourcedata; }
    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

protected:
    ~AlbumTopicItem() = default;

    // Keeps the topic; with one, loads its picture into the icon and writes "<n>个应用" into the count label.
    // Answers whether there is a topic, whose name and description the item then shows in its own way.
    bool keepTopic(const ns::Ref<Topic>& topic, AsyncImageView& icon, ui::Label& count);
    // A touch ended on the item: when inside its bounds, tells the delegate what the topic opens.
    void touchEndedOn(const ns::Ref<ui::View>& item, const ui::Touches& touches) const;

private:
    ns::Ref<Topic> m_sourcedata;
    ns::Weak<AppListProtocol> m_touchdelegate;
};
