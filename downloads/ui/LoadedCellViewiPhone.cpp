/*
 * Builds the finished-item row on the shared item-cell layout and adds a state mark each time it
 * is filled. reloadNewData stores the item, shows it through the base cell, and creates a new
 * image view only for the two marked states. clearOldData takes that view off again, so a reused
 * cell must be cleared before it is refilled, or a second mark would stack on the first.
 */
#include "downloads/ui/LoadedCellViewiPhone.h"

#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"

ns::Ref<ui::TableViewCell> LoadedCellViewiPhone::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    DownloadedItemCell::initWithStyle(style, reuseIdentifier);
    buildRow(10);
    const ui::Color textColor = ui::Color::fromRGB255(103, 95, 82);
    // Both labels start at x 78, to the right of what buildRow lays out; the title sits at y 12
    // and the second label at y 35.
    m_titleLabel = addLabel(ui::Rect(78, 12, 200, 20), kTitleFont, 12, textColor, ui::TextAlignment::Left);
    m_versionLabel = addLabel(ui::Rect(78, 35, 235, 20), kTitleFont, 12, textColor, ui::TextAlignment::Left);
    return self<ui::TableViewCell>();
}

void LoadedCellViewiPhone::reloadNewData(const ns::Ref<AppUpdateInfo>& item)
{
    ns::checkMainThread();
    // A null item leaves the cell as it was, including any earlier item and mark.
    if (!item)
        return;
    m_app = item;
    showItem(*item);
    // The second label always shows the play prompt, whatever the state.
    m_versionLabel->setText(kPlayText);

    ui::Rect markFrame;
    const char* markImage = nullptr;
    switch (item->state()) {
    case DownloadItemStateUnverified:
        markFrame = ui::Rect(276, 13, 40, 40);
        markImage = kResumeMarkImage;
        break;
    case DownloadItemStateUnsupported:
        markFrame = ui::Rect(240, 10, 68, 62);
        markImage = kUnsupportedMarkImage;
        break;
    // Every other state returns here without a mark, so after clearOldData stateMark stays null.
    default:
        return;
    }
    m_stateMark = ns::alloc<ui::ImageView>()->initWithImage(ui::Image::imageNamed(markImage));
    m_stateMark->setFrame(markFrame);
    contentView()->addSubview(m_stateMark);
}

void LoadedCellViewiPhone::clearOldData()
{
    DownloadedItemCell::clearOldData();
    // The check is needed because only marked states create a mark; nulling it makes a later clear
    // do nothing.
    if (m_stateMark) {
        m_stateMark->removeFromSuperview();
        m_stateMark = nullptr;
    }
}
