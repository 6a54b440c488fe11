#pragma once
// One topic of the tablet's topic list: picture, name and description in gradient text, and the app count.
// A touch that ends inside the item opens the topic (AlbumTopicItem). Main thread.

#include "appdeals/AlbumTopicItem.h"
#include "core/UIThemeViews.h"

class AsyncImageView;
class GradualChangeLabel;
class UILabelTheme;

class AlbumListViewItem : public UIViewTheme, public AlbumTopicItem {
public:
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    void RefreshByData(const ns::Ref<Topic>& topic);
    void touchesEnded(const ui::Touches& touches) override;

    ns::Ref<AsyncImageView> icon;
    ns::Ref<GradualChangeLabel> lab_Title;
    ns::Ref<GradualChangeLabel> lab_Content;
    ns::Ref<UILabelTheme> lab_Count;
};
