#pragma once
// The cached-videos pane on a 320 x 480 window, over the engine's installing and local lists (filled through
// the engine's commands), with the seed download database and the local services of InstallFixture: a fake
// my-videos screen that counts switchBarButton and answers the chosen pane, the pane in the screen's view,
// and helpers to make items, read rows and headers, tap rows and answer the shown sheet or alert.

#include "InstallTestSupport.h"

#include "downloads/screens/DownloadListParent.h"
#include "downloads/ui/DownloadedTableView.h"
#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AppUpdateInfo;

namespace cached_pane_tests {

// The my-videos screen as the pane sees it.
class FakeScreen : public DownloadListParent {
public:
    void switchBarButton() override { ++switches; }
    std::int64_t tableFlag() const override { return flag; }
    ui::ViewController& parentViewController() override { return *controller; }

    int switches = 0;
    std::int64_t flag = kCachedVideosPane;
    ns::Ref<ui::ViewController> controller;
};

class CachedVideosPaneFixture : public install_tests::InstallFixture {
protected:
    CachedVideosPaneFixture();
    ~CachedVideosPaneFixture() override;

    // A cached video (state 8) or another item in that state, its row stored, named "video <id>".
    static ns::Ref<AppUpdateInfo> makeItem(std::uint64_t appId, std::int32_t state);
    // Appends the item to the engine's local list, keeping its state.
    static void putLocal(const ns::Ref<AppUpdateInfo>& item);
    // Takes the item out of the engine's local list, its file and row kept (as a re-install elsewhere would).
    static void dropLocal(const ns::Ref<AppUpdateInfo>& item);
    static bool installingAtHead(const ns::Ref<AppUpdateInfo>& item);
    static bool isCached(const ns::Ref<AppUpdateInfo>& item);

    // What the view reads as on the console, its texts in the order of its views.
    static std::vector<std::string> reading(const ns::Ref<ui::View>& view);
    // Reloads the pane and lays it out; answers how many switchBarButton calls the reload made.
    int reload();
    // The text of the header of the last load ("" for none), and its height.
    std::string headerText(std::int64_t section) const;
    double headerHeight(std::int64_t section) const;

    // Taps the row, and answers the sheet it opened (null for none).
    ns::Ref<ui::ActionSheet> tapRow(std::int64_t section, std::int64_t row);
    // The alerts shown now, front last.
    static std::vector<ns::Ref<ui::AlertView>> alerts() { return ui::AlertView::shownAlerts(); }
    static std::vector<ns::Ref<ui::ActionSheet>> sheets() { return ui::ActionSheet::shownSheets(); }

    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    ns::Ref<ui::Window> window;
    ns::Ref<DownloadedTableView> pane;
};

} // namespace cached_pane_tests
