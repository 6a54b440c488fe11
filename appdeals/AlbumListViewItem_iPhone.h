#pragma once
// One topic row of the phone's topic table: picture (a watermark until it arrives), name, description and
// app count over a separator line. A touch that ends inside the row opens the topic as the tablet row does.
// Main thread.

#include "appdeals/AlbumTopicItem.h"
#include "core/UIThemeViews.h"

class AsyncImageView;
class UIImageViewTheme;
class UILabelTheme;

class AlbumListViewItem_iPhone : public UITableViewCellTheme, public AlbumTopicItem {
public:
    static constexpr const char* kPlaceholderImage = "watermark.png";

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;
    void LoadByObject(const ns::Ref<Topic>& topic);
    // Shows the watermark again.
    void cleanCellData();
    void touchesEnded(const ui::Touches& touches) override;

    ns::Ref<AsyncImageView> icon;
    ns::Ref<UILabelTheme> lab_Title;
    ns::Ref<UILabelTheme> lab_Content;
    ns::Ref<UILabelTheme> lab_Count;
    ns::Ref<UIImageViewTheme> line;
};
