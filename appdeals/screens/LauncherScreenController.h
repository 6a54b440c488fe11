#pragma once
// The frame of the app-deals launcher screens (account, followed apps, downloaded apps, genres): a white
// title from the strings table, the app's back button (each of them is pushed by its route over the screen
// that opened it, the account screen too), and a grid of icons that fills the view (which ends above the tab
// bar): light grey, 3 columns, editable, its pages kept in the user defaults under the screen's key. The grid shows its saved pages, else the screen's default pages. The
// right bar button ("EditEx", then "DoneEx" while editing) starts and ends the editing mode; the grid saves
// its pages itself when editing ends.
//
// A screen derives from the frame, sets it up with initLauncherScreen from its own initialiser, and gives
// its default pages. Main thread only.

#include "framework/LauncherView.h"
#include "framework/LauncherViewDelegate.h"
#include "framework/ViewController.h"

#include <string>
#include <vector>

class LauncherScreenController : public fw::ViewController, public fw::LauncherViewDelegate {
public:
    static constexpr std::int64_t kColumnCount = 3;
    static constexpr double kBarButtonWidth = 60;

    // The grid; from loadView to viewDidUnload.
    ns::Ref<fw::LauncherView> launcherView;

    // The title label of the text (AppDealsNavigation::setTitleEx).
    void setTitleEx(const std::string& text);
    // Pops this screen, animated.
    void reply();

    void loadView() override;
    void viewDidUnload() override;

    void launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>& launcher) override;
    void launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>& launcher) override;

    const std::string& persistenceKey() const { return m_persistenceKey; }
    // The id an item's address stands for: the text after its last "_" (the whole address without one).
    static std::string idOfItemURL(const std::string& itemURL);

protected:
    // Runs the view-controller initialiser, then sets the title of the strings-table key and the back button.
    ns::Ref<LauncherScreenController> initLauncherScreen(const std::string& titleKey, std::string persistenceKey);
    // The pages the grid shows when it restored none; none by default.
    virtual std::vector<fw::LauncherView::Page> defaultPages() const;
    // The caption of a strings-table key.
    static std::string caption(const std::string& key);

private:
    void installEditButton(const char* titleKey, void (fw::LauncherView::*action)());

    std::string m_persistenceKey;
};
