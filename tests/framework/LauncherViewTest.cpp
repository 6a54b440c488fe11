// The launcher grid: pages and places, editing with close buttons and the delegate's say over removal,
// selection by a tap, badges, and the pages kept in the user defaults under a key.

#include "FrameworkFixture.h"

#include "foundation/Log.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "framework/LauncherButton.h"
#include "framework/LauncherItem.h"
#include "framework/LauncherView.h"
#include "framework/LauncherViewDelegate.h"
#include "uikit/Button.h"
#include "uikit/EventDispatch.h"
#include "uikit/Label.h"
#include "uikit/PageControl.h"

#include <gtest/gtest.h>

namespace {

using framework_tests::FrameworkFixture;

// Writes each callback as a line of text with the item's URL, so tests compare whole sequences.
class RecordingLauncherDelegate : public ns::Object, public fw::LauncherViewDelegate {
public:
    std::vector<std::string> events;
    // Returned from willRemoveItem; false lets a test hold an item back from removal by its close
    // button.
    bool allowRemoval = true;

    void didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item) override { events.push_back("select " + item->URL); }
    void didAddItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item) override { events.push_back("add " + item->URL); }
    bool willRemoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item) override
    {
        events.push_back("will remove " + item->URL);
        return allowRemoval;
    }
    void didRemoveItem(const ns::Ref<fw::LauncherView>& launcher, const ns::Ref<fw::LauncherItem>& item) override
    {
        // The grid no longer holds the item when it says so.
        events.push_back(std::string("removed ") + item->URL + (launcher->itemWithURL(item->URL) ? " (still held)" : ""));
    }
    void didMoveItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item) override { events.push_back("move " + item->URL); }
    void launcherViewDidBeginEditing(const ns::Ref<fw::LauncherView>&) override { events.push_back("begin editing"); }
    void launcherViewDidEndEditing(const ns::Ref<fw::LauncherView>&) override { events.push_back("end editing"); }
};

// The title is derived from the URL, which the persistence test checks after restoring.
ns::Ref<fw::LauncherItem> item(const std::string& url, bool canDelete = true)
{
    return ns::alloc<fw::LauncherItem>()->initWithTitle("title " + url, "", url, canDelete);
}

class LauncherViewTest : public FrameworkFixture {
protected:

    // A 320 x 420 grid: 400 points of page, so 4 rows of 100 unless set.
    ns::Ref<fw::LauncherView> makeLauncher(std::int64_t columns, std::int64_t rows)
    {
        auto launcher = std::static_pointer_cast<fw::LauncherView>(ns::alloc<fw::LauncherView>()->initWithFrame(ui::Rect(0, 0, 320, 420)));
        launcher->setColumnCount(columns);
        launcher->setRowCount(rows);
        launcher->setDelegate(m_delegate);
        return launcher;
    }

    // Turns pages into URL lists, keeping page order and position, so a whole layout compares in
    // one assertion.
    static std::vector<std::vector<std::string>> urls(const ns::Ref<fw::LauncherView>& launcher)
    {
        std::vector<std::vector<std::string>> pages;
        for (const auto& page : launcher->pages()) {
            pages.emplace_back();
            for (const auto& entry : page)
                pages.back().push_back(entry->URL);
        }
        return pages;
    }

    // Each test gets a fresh delegate with an empty event list.
    ns::Ref<RecordingLauncherDelegate> m_delegate = ns::alloc<RecordingLauncherDelegate>();
};

// With 2 columns and 1 row each page holds two items, so five items fill pages of two, two and
// one.
TEST_F(LauncherViewTest, ItemsFillPagesInOrderAndGapsCloseOnRemoval)
{
    auto launcher = makeLauncher(2, 1);
    for (const char* url : { "a", "b", "c", "d", "e" })
        launcher->addItem(item(url), true);
    EXPECT_EQ(urls(launcher), (std::vector<std::vector<std::string>> { { "a", "b" }, { "c", "d" }, { "e" } }));
    EXPECT_EQ(launcher->pager()->numberOfPages(), 3);
    // Counting from 0, d is at position 1 on page 1.
    EXPECT_EQ(launcher->indexPathOfItem(launcher->itemWithURL("d")), ui::IndexPath::indexPathForRow(1, 1));
    // Buttons sit in their page's cells: page 1, column 1.
    EXPECT_EQ(launcher->buttonForItem(launcher->itemWithURL("d"))->frame(), ui::Rect(320 + 160, 0, 160, 400));

    launcher->removeItem(launcher->itemWithURL("e"), true); // the last page empties and goes
    // Removing a leaves a gap on page 0 rather than pulling c forward from the next page.
    launcher->removeItem(launcher->itemWithURL("a"), true);
    EXPECT_EQ(urls(launcher), (std::vector<std::vector<std::string>> { { "b" }, { "c", "d" } }));
    launcher->addItem(item("f"), true); // the first page with room
    EXPECT_EQ(urls(launcher), (std::vector<std::vector<std::string>> { { "b", "f" }, { "c", "d" } }));

    // Moving into a full page passes its last item on.
    launcher->moveItem(launcher->itemWithURL("d"), ui::IndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(urls(launcher), (std::vector<std::vector<std::string>> { { "d", "b" }, { "f", "c" } }));
    EXPECT_EQ(m_delegate->events.back(), "move d");

    // Fewer rows than the pages were filled for: the extra items move on.
    launcher->setRowCount(0);
    launcher->setColumnCount(1);
    launcher->setFrame(ui::Rect(0, 0, 320, 120)); // room for one row of one
    // The reflow happens during layout, so layout is forced before the pages are read.
    launcher->layoutIfNeeded();
    EXPECT_EQ(urls(launcher), (std::vector<std::vector<std::string>> { { "d" }, { "b" }, { "f" }, { "c" } }));
}

// An item that cannot be deleted gets no close button at all; a deletable one gets a close button
// that stays hidden until editing starts.
TEST_F(LauncherViewTest, EditingShowsCloseButtonsAndTheDelegateDecidesWhenItemsGo)
{
    auto launcher = makeLauncher(4, 4);
    auto kept = item("fb://history_item-1", false);
    auto doomed = item("fb://history_item-2");
    launcher->addItem(kept, true);
    launcher->addItem(doomed, true);
    auto keptButton = launcher->buttonForItem(kept);
    auto doomedButton = launcher->buttonForItem(doomed);
    EXPECT_FALSE(keptButton->closeButton());
    ASSERT_TRUE(doomedButton->closeButton());
    EXPECT_TRUE(doomedButton->closeButton()->isHidden());

    // Before editing, a tap selects, which gives the first select event.
    doomedButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    launcher->beginEditing();
    EXPECT_FALSE(doomedButton->closeButton()->isHidden());
    doomedButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside); // no selection while editing

    // The delegate says "not now" (it asks the user first), then removes the item itself.
    m_delegate->allowRemoval = false;
    // With allowRemoval false the close button only asks; the item stays until the test removes it
    // itself, and only that removal sends removed.
    doomedButton->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(launcher->itemWithURL(doomed->URL), doomed);
    launcher->removeItem(doomed, true);
    // Removal clears the item's link back to the launcher.
    EXPECT_FALSE(doomed->launcher());
    launcher->closeItem(kept); // cannot be deleted: nothing is asked
    launcher->endEditing();
    // After editing ends, a tap selects again.
    launcher->buttonForItem(kept)->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);

    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "add fb://history_item-1", "add fb://history_item-2",
                                      "select fb://history_item-2", "begin editing", "will remove fb://history_item-2",
                                      "removed fb://history_item-2", "end editing", "select fb://history_item-1" }));
    // The removed item's button is taken out of the view tree, not just hidden.
    EXPECT_FALSE(doomedButton->superview());

    // A delegate that lets it go has the item removed at once.
    m_delegate->events.clear();
    m_delegate->allowRemoval = true;
    auto second = item("fb://history_item-3");
    // With false as the second argument the add event is still sent.
    launcher->addItem(second, false);
    launcher->beginEditing();
    // With allowRemoval true, the single close tap yields will remove and removed back to back.
    launcher->buttonForItem(second)->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(m_delegate->events, (std::vector<std::string> { "add fb://history_item-3", "begin editing",
                                      "will remove fb://history_item-3", "removed fb://history_item-3" }));
}

// A press held for one second on the first icon begins editing only when the launcher is editable;
// otherwise the same press ends as a tap and selects that icon.
TEST_F(LauncherViewTest, ATapSelectsAndAHeldIconBeginsEditingOnlyWhenEditable)
{
    for (bool editable : { true, false }) {
        SCOPED_TRACE(editable);
        m_delegate->events.clear();
        // Shared instances are reset, so nothing from the first pass carries into the second.
        ns::resetSharedInstancesForTesting();
        auto launcher = makeLauncher(4, 4);
        launcher->addItem(item("fb://a"), false);
        launcher->addItem(item("fb://b"), false);
        launcher->setEditable(editable); // after the buttons exist
        // The second icon's cell is 80 x 100 at x 80.
        EXPECT_EQ(ui::EventDispatch::tap(launcher, ui::Point { 120, 50 }), launcher->buttonForItem(launcher->itemWithURL("fb://b")));
        ui::EventDispatch::sendTouches(launcher, ui::Point { 40, 50 }, ui::Touch::Phase::Began);
        // The clock moves on between began and ended, so the press counts as held.
        advance(1.0);
        ui::EventDispatch::sendTouches(launcher, ui::Point { 40, 50 }, ui::Touch::Phase::Ended);
        EXPECT_EQ(launcher->isEditing(), editable);
        std::vector<std::string> expected { "add fb://a", "add fb://b", "select fb://b" };
        if (editable)
            expected.push_back("begin editing");
        else
            expected.push_back("select fb://a"); // the press ended as a plain tap
        EXPECT_EQ(m_delegate->events, expected);
    }
}

// A badge label exists only for a positive number or a non-empty value. The value wins over the
// number, and clearing the value falls back to the number.
TEST_F(LauncherViewTest, BadgesShowTheTextOrTheNumberAndFollowChanges)
{
    auto launcher = makeLauncher(3, 3);
    auto entry = item("fb://account_item_favorite", false);
    launcher->addItem(entry, false);
    auto button = launcher->buttonForItem(entry);
    EXPECT_FALSE(button->badgeLabel());
    entry->setBadgeNumber(0);
    EXPECT_FALSE(button->badgeLabel());
    entry->setBadgeNumber(8);
    ASSERT_TRUE(button->badgeLabel());
    EXPECT_EQ(button->badgeLabel()->text(), "8");
    entry->setBadgeValue("影");
    EXPECT_EQ(button->badgeLabel()->text(), "影");
    // An empty string clears the value rather than showing an empty badge.
    entry->setBadgeValue(std::string());
    EXPECT_EQ(button->badgeLabel()->text(), "8");
    // -1 with no value removes the label entirely.
    entry->setBadgeNumber(-1);
    EXPECT_FALSE(button->badgeLabel());
    // Title changes reach the existing button's caption without adding the item again.
    entry->setTitle("我的收藏");
    EXPECT_EQ(button->captionLabel()->text(), "我的收藏");
}

// Saving and restoring need both a mode and a key. Items written when editing ends are read back
// into a new launcher that uses the same key.
TEST_F(LauncherViewTest, PagesRoundTripThroughTheUserDefaultsUnderTheKey)
{
    auto launcher = makeLauncher(2, 1);
    launcher->persistenceMode = fw::LauncherPersistenceMode::All;
    launcher->persistenceKey = "history_launcher";
    EXPECT_FALSE(launcher->restoreLauncherItems()); // nothing stored yet
    auto first = item("fb://history_item-a");
    ns::LogCapture log; // the test bundle has no icon to show
    first->setImageURL("bundle://Icon.png");
    first->style = "plain";
    first->setBadgeValue("视");
    launcher->addItem(first, false);
    launcher->addItem(item("tv://sport_item_bj", false), false);
    launcher->addItem(item("fb://history_item-b"), false);
    launcher->beginEditing();
    launcher->endEditing(); // ending the editing saves

    auto restored = makeLauncher(2, 1);
    restored->persistenceMode = fw::LauncherPersistenceMode::All;
    restored->persistenceKey = "history_launcher";
    ASSERT_TRUE(restored->restoreLauncherItems());
    // With 2 per page, the pages come back as history_item-a and sport_item_bj, then
    // history_item-b.
    EXPECT_EQ(urls(restored), urls(launcher));
    auto back = restored->itemWithURL("fb://history_item-a");
    EXPECT_EQ(back->title(), "title fb://history_item-a");
    EXPECT_EQ(back->imageURL(), "bundle://Icon.png");
    EXPECT_EQ(back->style, "plain");
    // canDelete true survives the round trip, as does the false of sport_item_bj below.
    EXPECT_TRUE(back->canDelete);
    EXPECT_FALSE(back->badgeText()); // badges are set again by the screen
    EXPECT_FALSE(restored->itemWithURL("tv://sport_item_bj")->canDelete);
    // Restored items point back to the launcher that read them.
    EXPECT_EQ(back->launcher(), restored);

    // Another key, or no persistence mode, neither saves nor restores.
    auto other = makeLauncher(2, 1);
    other->persistenceKey = "history_launcher";
    // The key is set but no mode is, so nothing is restored even though data exists under that
    // key.
    EXPECT_FALSE(other->restoreLauncherItems());
    other->persistenceMode = fw::LauncherPersistenceMode::All;
    other->persistenceKey = "share_launcher";
    // Nothing was written under share_launcher.
    EXPECT_FALSE(other->restoreLauncherItems());
}

// A stored value that is not a list of pages restores nothing. A list restores its readable items
// and drops the rest.
TEST_F(LauncherViewTest, MalformedStoredPagesAreSkipped)
{
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    auto launcher = makeLauncher(3, 3);
    launcher->persistenceMode = fw::LauncherPersistenceMode::All;
    launcher->persistenceKey = "playlist_launcher";

    // A plain string under the key is not pages, so restore reports false.
    defaults.setObject(ns::Value("not pages"), "playlist_launcher");
    EXPECT_FALSE(launcher->restoreLauncherItems());

    ns::Dictionary good { { "URL", ns::Value("fb://x") }, { "title", ns::Value("x") }, { "canDelete", ns::Value(1) } };
    ns::Dictionary noURL { { "title", ns::Value("lost") } };
    // A page with a good entry, an entry without a URL and a bare number; only the first becomes
    // an item.
    ns::Array page { ns::Value(good), ns::Value(noURL), ns::Value(42) };
    // The first page is a string rather than a list and is dropped whole, so the good page becomes
    // page 0.
    defaults.setObject(ns::Value(ns::Array { ns::Value("junk page"), ns::Value(page) }), "playlist_launcher");
    ASSERT_TRUE(launcher->restoreLauncherItems());
    EXPECT_EQ(urls(launcher), (std::vector<std::vector<std::string>> { { "fb://x" } }));
    // canDelete stored as the number 1 reads as true.
    EXPECT_TRUE(launcher->itemWithURL("fb://x")->canDelete);
}

} // namespace
