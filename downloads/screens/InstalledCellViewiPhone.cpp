/*
 * Builds and fills the installed-app row. initWithStyle lays out the shared row parts and two
 * labels, reloadNewData shows one entry's icon, name and version line, and clearOldData empties a
 * reused row before the list refills it.
 */
#include "downloads/screens/InstalledCellViewiPhone.h"

#include "core/ConfigRestoreHelper.h"
#include "foundation/Format.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Label.h"

#include <string>

ns::Ref<ui::TableViewCell> InstalledCellViewiPhone::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    DownloadedItemCell::initWithStyle(style, reuseIdentifier);
    buildRow(10);
    m_titleLabel = addLabel(ui::Rect(78, 12, 235, 20), kTitleFont, 14, ui::Color::blackColor(), ui::TextAlignment::Left);
    m_versionLabel = addLabel(ui::Rect(78, 40, 235, 20), "Arial", 10, ui::Color::fromRGB255(75, 104, 56), ui::TextAlignment::Left);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    return self<ui::TableViewCell>();
}

void InstalledCellViewiPhone::reloadNewData(const ns::Ref<AppUpdateInfo>& entry, const std::string& folderSize)
{
    ns::checkMainThread();
    if (!entry)
        return;
    m_app = entry;
    showItem(*entry, ui::Rect(10, 6, 53, 53));
    const std::string version = entry->versionSnapshot();
    // The size appears only when the setting allows reading other folders and the caller passed a
    // non-empty size. For example, "1.2" and "3 MB" give "版本 1.2 | 3 MB", while an empty size
    // gives "版本 1.2".
    const bool showsSize = ConfigRestoreHelper::sharedInstance().breakSandBox() && !folderSize.empty();
    m_versionLabel->setText(showsSize ? ns::format(kVersionAndSizeFormat, version, folderSize) : ns::format(kVersionFormat, version));
}

void InstalledCellViewiPhone::clearOldData()
{
    DownloadedItemCell::clearOldData();
    m_app.reset();
}
