#pragma once
// One page of the topic banner: the topic's picture, with a spinner while it loads. A tap on the picture
// (answered once it has arrived) opens the topic: type 10 an app's detail, type 11 the topic's list.
// Main thread.

#include "core/UIThemeViews.h"

#include <cstdint>

class AppListProtocol;
class AsyncImageView;
class Topic;

class AlbumImageItem : public UIViewTheme {
public:
    static constexpr std::int32_t kShowDetailType = 10;
    static constexpr std::int32_t kShowListType = 11;
    // The text the banner sends as the first argument of its messages.
    static constexpr const char* kBannerSender = "1";

    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    void RefreshByData(const ns::Ref<Topic>& topic);
    void OnImageClick(const ns::Ref<ns::Object>& sender, const ns::Ref<ns::Object>& eventArgs);

    const ns::Ref<Topic>& sourcedata() const { return m_sourcedata; }
    ns::Ref<AppListProtocol> touchdelegate() const { return m_touchdelegate.lock(); }
    void setTouchdelegate(const ns::Ref<AppListProtocol>& delegate) { m_touchdelegate = delegate; }

    ns::Ref<AsyncImageView> icon;

private:
    ns::Ref<Topic> m_sourcedata;
    ns::Weak<AppListProtocol> m_touchdelegate;
};
