/*
 * Builds the install-step row: the base cell's row, a title line, a version line, a gray spinner
 * tinted red that turns from creation, and a fixed "处理中" label. reloadNewData then shows the item
 * and sets the version line to the caching text.
 */
#include "downloads/screens/InstallingCellViewiPhone.h"

#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "uikit/ActivityIndicatorView.h"
#include "uikit/Label.h"

ns::Ref<ui::TableViewCell> InstallingCellViewiPhone::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    DownloadedItemCell::initWithStyle(style, reuseIdentifier);
    buildRow(8);
    m_titleLabel = addLabel(ui::Rect(78, 12, 240, 20), kTitleFont, 12, ui::Color::blackColor(), ui::TextAlignment::Left);
    m_versionLabel = addLabel(ui::Rect(78, 40, 150, 20), "Arial", 10, ui::Color::blackColor(), ui::TextAlignment::Left);

    m_indicatorView = ns::alloc<ui::ActivityIndicatorView>()->initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
    m_indicatorView->setFrame(ui::Rect(275, 20, 20, 20));
    m_indicatorView->color = ui::Color::fromRGB255(178, 16, 26);
    m_indicatorView->startAnimating();
    contentView()->addSubview(m_indicatorView);

    // The status label is not kept in a member because its text never changes after creation.
    auto status = addLabel(ui::Rect(255, 40, 60, 20), "Arial", 10, ui::Color::blackColor(), ui::TextAlignment::Center);
    status->setText(kProcessingText);
    return self<ui::TableViewCell>();
}

void InstallingCellViewiPhone::reloadNewData(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    // A null item leaves the row showing what it showed before.
    if (!item)
        return;
    showItem(*item);
    // Set after showItem, so this text is what the version line ends up showing.
    m_versionLabel->setText(kCachingText);
}
