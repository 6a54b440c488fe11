#pragma once
// A row of the local section of the tablet's loaded-package list, 90 points high collapsed and 167 expanded:
// the item's icon over the default picture, its name (entities decoded) and "当前版本: <version> | <size>",
// the download-error mark for a cached video whose check failed (state 8) or the install-error mark for an
// unsupported package (state 7), and under the row the action strip (ExpandCellView) with an arrow pointing
// at it, both shown only while the row is selected (expanded). The strip's actions go to the list that made
// the row (parentDelegate, not retained).
//
// The row holds its item, so a row still on screen after the item left the list never reaches a freed
// record. Main thread only.

#include "uikit/TableViewCell.h"

#include <string>

class LoadedRowActions;
class AppUpdateInfo;
class CornerRadiusImageView;
class ExpandCellView;

namespace ui {
class Image;
class ImageView;
class Label;
}

class DownloadCellView : public ui::TableViewCell {
public:
    static constexpr const char* kDefaultLogoImage = "logo_default.png";
    static constexpr const char* kArrowImage = "expand_arrow.png";
    static constexpr const char* kDownloadErrorImage = "downerror_ipad.png";
    static constexpr const char* kInstallErrorImage = "installerror_ipad.png";
    static constexpr double kStripY = 90;
    static constexpr double kStripHeight = 77;

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows the item (see the top of this file), with a new icon view and a new strip; nothing for no item.
    void reloadNewData(const ns::Ref<AppUpdateInfo>& item);
    // Empties the row for reuse: no icon, empty labels, no mark.
    void clearOldData();
    // Selected, the row shows its arrow and strip; otherwise hides them.
    void setSelected(bool selected, bool animated) override;
    using ui::TableViewCell::setSelected;
    // Puts the item at the head of the engine's installing list and, when the engine took it, posts
    // "App_ReInstalled_Start" with it.
    void onTapInstall(const ns::Ref<ns::Object>& sender);
    // The icon of an installed application: this system keeps no icons of other applications, so none; the
    // default picture shows.
    static ns::Ref<ui::Image> getIconWithBundleIdentifier(const std::string& identifier);

    // The list the strip's actions go to (not retained).
    ns::Ref<LoadedRowActions> parentDelegate() const { return m_parentDelegate.lock(); }
    void setParentDelegate(const ns::Ref<LoadedRowActions>& list) { m_parentDelegate = list; }

    const ns::Ref<AppUpdateInfo>& app() const { return m_app; }
    const ns::Ref<CornerRadiusImageView>& logo() const { return m_logo; }
    const ns::Ref<ExpandCellView>& expandView() const { return m_expandView; }
    const ns::Ref<ui::Label>& titleLabel() const { return m_titleLabel; }
    const ns::Ref<ui::Label>& versionLabel() const { return m_versionLabel; }
    // The state's mark; null for a state without one.
    const ns::Ref<ui::ImageView>& stateMark() const { return m_stateMark; }
    const ns::Ref<ui::ImageView>& arrowView() const { return m_arrowView; }

private:
    void showStateMark(const AppUpdateInfo& item);
    void showIcon(const AppUpdateInfo& item);
    void makeStrip(const ns::Ref<AppUpdateInfo>& item);

    ns::Ref<AppUpdateInfo> m_app;
    ns::Ref<CornerRadiusImageView> m_logo;
    ns::Ref<ExpandCellView> m_expandView;
    ns::Ref<ui::Label> m_titleLabel;
    ns::Ref<ui::Label> m_versionLabel;
    ns::Ref<ui::ImageView> m_stateMark;
    ns::Ref<ui::ImageView> m_arrowView;
    ns::Weak<LoadedRowActions> m_parentDelegate;
};
