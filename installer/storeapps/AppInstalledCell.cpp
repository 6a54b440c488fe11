/*
 * Builds the installed-app row's views once and fills them for each app it shows. initWithStyle
 * lays out the background decoration, the rounded logo and four labels; showApp then sets the
 * texts and starts the logo load. A reused row goes through showApp again, so every label is
 * rewritten each time. The identifier and folder-size labels always exist, and showApp hides them
 * unless the row is expanded.
 */
#include "installer/storeapps/AppInstalledCell.h"

#include "core/AsyncImageViewBase.h"
#include "core/DecodeHTMLEntities.h"
#include "downloads/InstallationManager.h"
#include "downloads/screens/DownloadRowViews.h"
#include "foundation/Format.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

ns::Ref<ui::TableViewCell> AppInstalledCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    if (!ui::TableViewCell::initWithStyle(style, reuseIdentifier))
        return nullptr;
    // One green shared by the version, identifier and folder-size labels.
    const ui::Color green = ui::Color::fromRGB255(75, 104, 56);
    const auto& content = contentView();
    // Added before the logo so it lies behind it: the 57-point frame at 16 surrounds the 53-point
    // logo at 18 with a 2-point margin on every side.
    content->addSubview(makeDownloadDecoration(ui::Rect(16, 16, 57, 57), ui::Image::imageNamed(kDefaultLogoImage)));
    m_logo = std::static_pointer_cast<CornerRadiusImageView>(
        ns::alloc<CornerRadiusImageView>()->initWithFrame(ui::Rect(18, 18, 53, 53)));
    content->addSubview(m_logo);
    m_nameLabel = makeDownloadLabel(ui::Rect(90, 22, 400, 20), "Arial-BoldMT", 16, ui::Color::blackColor());
    content->addSubview(m_nameLabel);
    m_versionLabel = makeDownloadLabel(ui::Rect(90, 50, 400, 16), "Arial", 13, green);
    content->addSubview(m_versionLabel);
    // At y 100 and 126 these labels fall below the list's 90-point row, so they can only be seen
    // in its 167-point expanded row.
    m_identifierLabel = makeDownloadLabel(ui::Rect(90, 100, 400, 16), "Arial", 13, green);
    content->addSubview(m_identifierLabel);
    m_folderSizeLabel = makeDownloadLabel(ui::Rect(90, 126, 400, 16), "Arial", 13, green);
    content->addSubview(m_folderSizeLabel);
    return self<ui::TableViewCell>();
}

void AppInstalledCell::showApp(const ns::Ref<AppUpdateInfo>& app, bool expanded)
{
    ns::checkMainThread();
    // A null app returns before any label is touched, so a reused row keeps whatever it showed
    // before.
    if (!app)
        return;
    m_nameLabel->setText(DecodeHTMLEntities(app->appName));
    m_versionLabel->setText(ns::format(kVersionFormat, app->versionSnapshot()));
    m_identifierLabel->setText(ns::format(kIdentifierFormat, app->identifier));
    // The folder pass writes the size on another thread, under the manager's lists' lock.
    m_folderSizeLabel->setText(ns::format(kFolderSizeFormat, InstallationManager::getInstance().folderSizeOf(*app)));
    // Both detail labels are hidden when collapsed, so they cannot show through at the edge of a
    // short row.
    m_identifierLabel->setHidden(!expanded);
    m_folderSizeLabel->setHidden(!expanded);
    m_logo->loadImageFromURL(ns::Value(app->iconUrl));
}
