/*
 * Builds the action strip under an expanded package row and routes each button tap to the action
 * its list set. Either initializer lays the pattern background and adds its buttons left to right
 * through addButton, which also keeps them in m_buttons. Re-install and re-download first check
 * that the item is still among the engine's local items. run does nothing for an action that was
 * never set.
 */
#include "installer/tablet/ExpandCellView.h"

#include "core/IMPAction.h"
#include "downloads/DownloadManager.h"
#include "downloads/screens/AlertTableView.h"
#include "foundation/ThreadCheck.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "uikit/Button.h"
#include "uikit/Image.h"

#include <algorithm>

namespace {

// The buttons are 70 x 70 at y 6, so on the 77-high strip they end one point above the bottom.
constexpr double kButtonSide = 70;
constexpr double kButtonY = 6;

} // namespace

ns::Ref<ui::View> ExpandCellView::initWithFrame(const ui::Rect& frame)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    setBackgroundColor(ui::Color::withPatternImage(ui::Image::imageNamed(kBackgroundImage)));
    // The three buttons are 135 apart, at x 60, 195 and 330, so the last one ends at x 400.
    addButton(60, kDeleteImage, &ExpandCellView::onTapDelete);
    addButton(195, kReInstallImage, &ExpandCellView::onTapReInstall);
    addButton(330, kShareImage, &ExpandCellView::onTapShare);
    return self<ui::View>();
}

ns::Ref<ExpandCellView> ExpandCellView::initWithFrame(const ui::Rect& frame, int)
{
    if (!ui::View::initWithFrame(frame))
        return nullptr;
    setBackgroundColor(ui::Color::withPatternImage(ui::Image::imageNamed(kBackgroundImage)));
    // The two buttons stand at x 108 and 286.
    addButton(108, kDeleteImage, &ExpandCellView::onTapDelete);
    addButton(286, kReDownloadImage, &ExpandCellView::onTapReDownload);
    return self<ExpandCellView>();
}

void ExpandCellView::addButton(double x, const char* image, void (ExpandCellView::*tap)())
{
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(x, kButtonY, kButtonSide, kButtonSide));
    button->setBackgroundImage(ui::Image::imageNamed(image), ui::ControlStates::Normal);
    button->addTarget(ui::Action(self<ExpandCellView>(), tap), ui::ControlEvent::TouchUpInside);
    addSubview(button);
    m_buttons.push_back(button);
}

void ExpandCellView::run(const ns::Ref<IMPAction>& action, const ns::Ref<ExpandCellView>& strip)
{
    if (action)
        action->doIMPActionBySender_ByEventArgs(strip, nullptr);
}

void ExpandCellView::onTapDelete()
{
    ns::checkMainThread();
    run(deleteAction, self<ExpandCellView>());
}

bool ExpandCellView::isStillLocal() const
{
    const auto local = DownloadManager::getInstance().localItems();
    // A null item counts as not local. The engine's list is compared by reference, so another
    // object with the same ids is not found.
    return appObject && std::find(local.begin(), local.end(), appObject) != local.end();
}

void ExpandCellView::onTapReInstall()
{
    ns::checkMainThread();
    // The && stops at a non-local item, so the engine is never offered it, and the action runs
    // only when the engine accepts the item.
    if (isStillLocal() && DownloadManager::getInstance().addApp2InstallingArray(appObject))
        run(reInstallAction, self<ExpandCellView>());
}

void ExpandCellView::onTapShare()
{
    ns::checkMainThread();
    ns::alloc<AlertTableView>()->initWithCaller(self<ExpandCellView>())->show();
}

void ExpandCellView::onTapReDownload()
{
    ns::checkMainThread();
    if (!isStillLocal())
        return;
    // The file and the stored row go first. setState then changes only the in-memory state,
    // without touching storage, and the list's action runs last.
    appObject->removeUpdateApp();
    appObject->setState(DownloadItemStateNew);
    run(reDownloadAction, self<ExpandCellView>());
}

void ExpandCellView::didSelectNSNetService(const ns::Ref<sys::NetService>&)
{
    ns::checkMainThread();
    // A null item posts nothing, and the chosen service itself is not used.
    if (appObject)
        ns::postNotice(notice::kShareStart, appObject);
}
