#pragma once
// A phone row for an item waiting in the queue: the item's icon over a default picture, its name and a line
// "版本 %@ (%@)" with its version and size. The row holds its item's icon view only while it shows the item.
// Main thread.

#include "uikit/TableViewCell.h"

#include <string>

class AppUpdateInfo;
class CornerRadiusImageView;

namespace ui {
class Label;
}

class WaitingCellViewiPhone : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WaitingCellViewiPhone";
    static constexpr const char* kBackgroundImage = "playerobject_tableviewcell.png";
    static constexpr const char* kDefaultLogoImage = "logo_default.png";
    static constexpr const char* kInfoFormat = "版本 %@ (%@)";

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows the item with a new icon view loading its icon; nothing for no item.
    void reloadNewData(const ns::Ref<AppUpdateInfo>& item);
    // Drops the icon view and empties both labels.
    void clearOldData();

    const ns::Ref<CornerRadiusImageView>& logo() const { return m_logo; }
    const ns::Ref<ui::Label>& titleLabel() const { return m_titleLabel; }
    const ns::Ref<ui::Label>& infoLabel() const { return m_infoLabel; }
    const ns::Ref<ui::View>& combineView() const { return m_combineView; }

private:
    ns::Ref<CornerRadiusImageView> m_logo;
    ns::Ref<ui::Label> m_titleLabel;
    ns::Ref<ui::Label> m_infoLabel;
    ns::Ref<ui::View> m_combineView;
};
