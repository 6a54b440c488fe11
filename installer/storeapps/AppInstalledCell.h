#pragma once
// The row of the tablet list of installed apps: the app's icon over a default picture, its name and its
// installed version; expanded (the list's taller row), also its bundle identifier and the space its folder
// takes. Main thread.

#include "uikit/TableViewCell.h"

#include <string>

class AppUpdateInfo;
class CornerRadiusImageView;

namespace ui {
class Label;
}

class AppInstalledCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AppInstalledCell";
    static constexpr const char* kDefaultLogoImage = "logo_default.png";
    static constexpr const char* kVersionFormat = "版本 %@";
    static constexpr const char* kIdentifierFormat = "标识 %@";
    static constexpr const char* kFolderSizeFormat = "占用空间 %@";

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows the app, with its details when expanded.
    void showApp(const ns::Ref<AppUpdateInfo>& app, bool expanded);

    const ns::Ref<CornerRadiusImageView>& logo() const { return m_logo; }
    const ns::Ref<ui::Label>& nameLabel() const { return m_nameLabel; }
    const ns::Ref<ui::Label>& versionLabel() const { return m_versionLabel; }
    const ns::Ref<ui::Label>& identifierLabel() const { return m_identifierLabel; }
    const ns::Ref<ui::Label>& folderSizeLabel() const { return m_folderSizeLabel; }

private:
    ns::Ref<CornerRadiusImageView> m_logo;
    ns::Ref<ui::Label> m_nameLabel;
    ns::Ref<ui::Label> m_versionLabel;
    ns::Ref<ui::Label> m_identifierLabel;
    ns::Ref<ui::Label> m_folderSizeLabel;
};
