#pragma once
// The action strip under an expanded row of the tablet's loaded-package list (500 x 77 on the picture
// "expendCell_bg.png" as a pattern), in two forms:
// - three buttons, for a package: delete ("deleteipa.png"), re-install ("restoreapp.png") and wireless share
//   ("wifishareipa.png");
// - two buttons, for a cached video whose check failed (state 8): delete and re-download ("redownloadipa.png").
// The strip holds its item and the click actions its list gives it:
// - delete runs deleteAction;
// - re-install first puts the item at the head of the engine's installing list, and runs reInstallAction only
//   when the engine took it (an item already installing stays as it is);
// - re-download deletes the item's file and stored row, leaves it in state 0 in memory and runs
//   reDownloadAction;
// - share opens the device picker (AlertTableView); a device chosen there posts "App_Share_Start" with the
//   item. The simulated network offers no device, so sharing goes no further.
// Re-install and re-download act only while the item is still in the engine's local list: the row may show a
// package that was deleted, or a video queued again, since the list's last reload.
// Main thread only.

#include "downloads/screens/AlertTableViewDelegate.h"
#include "uikit/View.h"

#include <vector>

class AppUpdateInfo;
class IMPAction;

namespace ui {
class Button;
}

class ExpandCellView : public ui::View, public AlertTableViewDelegate {
public:
    static constexpr const char* kBackgroundImage = "expendCell_bg.png";
    static constexpr const char* kDeleteImage = "deleteipa.png";
    static constexpr const char* kReInstallImage = "restoreapp.png";
    static constexpr const char* kShareImage = "wifishareipa.png";
    static constexpr const char* kReDownloadImage = "redownloadipa.png";

    // The three-button strip.
    ns::Ref<ui::View> initWithFrame(const ui::Rect& frame) override;
    // The two-button strip (the type is not consulted).
    ns::Ref<ExpandCellView> initWithFrame(const ui::Rect& frame, int type);

    ns::Ref<AppUpdateInfo> appObject;
    ns::Ref<IMPAction> reDownloadAction;
    ns::Ref<IMPAction> deleteAction;
    ns::Ref<IMPAction> reInstallAction;

    void onTapDelete();
    void onTapReInstall();
    void onTapShare();
    void onTapReDownload();
    void didSelectNSNetService(const ns::Ref<sys::NetService>& service) override;

    // The strip's buttons, left to right.
    const std::vector<ns::Ref<ui::Button>>& buttons() const { return m_buttons; }

private:
    bool isStillLocal() const;
    void addButton(double x, const char* image, void (ExpandCellView::*tap)());
    static void run(const ns::Ref<IMPAction>& action, const ns::Ref<ExpandCellView>& strip);

    std::vector<ns::Ref<ui::Button>> m_buttons;
};
