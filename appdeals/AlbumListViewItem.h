#pragma once
// One topic of the tablet's topic list: picture, name and description in gradient text, and the app count.
// A touch that ends inside the item opens the topic: type 20 an app's detail, type 21 the topic's list.
// Main thread.

#include "core/UIThemeViews.h"

#include <cstdint>

class AppListProtocol;
class AsyncImageView;
class GradualChangeLabel;
class Topic;
class UILabelTheme;

class AlbumListViewItem : public UIViewTheme {
public:
    static constexpr std::int32_t kShowDetailType = 20;
    static constexpr std::int32_t kShowListType = 21;

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    void RefreshByData(const ns::Ref<Topic>& topic);
    void touchesEnded(const ui::Touches& touches) override;
    // Tells the delegate what a tap on the topic opens. A type 20 topic's detail goes with the topic itself
    // as the record, from which the owner reads TagOrAppID.
    static void reportTouch(const ns::Ref<ns::Object>& sender, const ns::Ref<Topic>& topic,
        const ns::Ref<AppListProtocol>& delegate);

    const ns::Ref<Topic>& sourcedata() const { return m_sourcedata; }
    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

    ns::Ref<AsyncImageView> icon;
    ns::Ref<GradualChangeLabel> lab_Title;
    ns::Ref<GradualChangeLabel> lab_Content;
    ns::Ref<UILabelTheme> lab_Count;

private:
    ns::Ref<Topic> m_sourcedata;
    ns::Weak<AppListProtocol> m_touchdelegate;
};
