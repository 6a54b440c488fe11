#pragma once
// What the rows of the cached-videos pane (InstallingCellViewiPhone for an item in the install step,
// LoadedCellViewiPhone for a finished one) and of the installed-apps list (InstalledCellViewiPhone) share:
// the grey row with its background picture, the default picture under the item's icon, the icon view made
// anew for each item (at (6, 6, 66, 52) unless the row says), and the title and version labels, which each
// row places and styles. The decorations read as nothing on the console, so a row
// reads as its texts and marks. Main thread only.

#include "uikit/Color.h"
#include "uikit/Geometry.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextMetrics.h"

#include <string>

class AppUpdateInfo;
class CornerRadiusImageView;

namespace ui {
class Label;
}

class DownloadedItemCell : public ui::TableViewCell {
public:
    static constexpr const char* kBackgroundImage = "playerobject_tableviewcell.png";
    static constexpr const char* kDefaultLogoImage = "logo_default.png";
    static constexpr const char* kTitleFont = "Arial-BoldMT";

    // The icon view of the item shown; null while none is.
    const ns::Ref<CornerRadiusImageView>& logo() const { return m_logo; }
    const ns::Ref<ui::Label>& titleLabel() const { return m_titleLabel; }
    const ns::Ref<ui::Label>& versionLabel() const { return m_versionLabel; }

    // Removes the icon view and empties the two labels; a reused row gets it before its new item.
    virtual void clearOldData();

protected:
    // The row's look, with the default picture at (defaultLogoX, 6, 53, 53).
    void buildRow(double defaultLogoX);
    // A label in the content view, on a clear background.
    ns::Ref<ui::Label> addLabel(const ui::Rect& frame, const std::string& fontName, double fontSize, const ui::Color& color,
        ui::TextAlignment alignment);
    // The item's name, its entities decoded, as the title; a new icon view in the frame, which loads the
    // item's icon address when it has one (an item without one shows the default picture).
    void showItem(const AppUpdateInfo& item, const ui::Rect& logoFrame = ui::Rect(6, 6, 66, 52));

    ns::Ref<ui::Label> m_titleLabel;
    ns::Ref<ui::Label> m_versionLabel;

private:
    ns::Ref<CornerRadiusImageView> m_logo;
};
