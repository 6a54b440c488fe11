// The status-bar overlay: messages in turn on the clock, replacement, hiding and the delegate.

#include "sdk/StatusBarOverlay.h"
#include "support/MainLoopFixture.h"

#include <string>
#include <vector>

using sdk::StatusBarOverlay;

namespace {

// Counts the overlay's hide notifications.
struct HideCounter : ns::Object, sdk::StatusBarOverlayDelegate {
    int hides = 0;
    void statusBarOverlayDidHide(StatusBarOverlay&) override { ++hides; }
};

std::string shown(const StatusBarOverlay& overlay)
{
    // Returns the shown text, or "(hidden)" when there is no current message.
    return overlay.currentMessage() ? overlay.currentMessage()->text : "(hidden)";
}

} // namespace

class StatusBarOverlayTest : public testing_support::MainLoopFixture {
protected:
    // Every test uses the one shared overlay instance.
    StatusBarOverlay& overlay() { return StatusBarOverlay::sharedInstance(); }
};

TEST_F(StatusBarOverlayTest, QueuedMessagesShowInTurnAndTheOverlayHidesAfterTheLast)
{
    auto delegate = ns::alloc<HideCounter>();
    overlay().setDelegate(delegate);
    // The first message shows at once and the other two queue. Each duration counts from when its
    // message is shown: "start" ends at 2 seconds, "working" at 4 and "almost" at 5.
    overlay().postMessage("start", 2);
    overlay().postMessage("working", 2);
    overlay().postMessage("almost", 1);
    EXPECT_EQ(shown(overlay()), "start");
    EXPECT_EQ(overlay().queuedMessageCount(), 2u);
    advance(1.9);
    EXPECT_EQ(shown(overlay()), "start");
    advance(0.1);
    EXPECT_EQ(shown(overlay()), "working");
    advance(2);
    EXPECT_EQ(shown(overlay()), "almost");
    EXPECT_EQ(delegate->hides, 0);
    advance(1);
    // After the last message, the overlay hides, the delegate hears it once, and the history holds
    // all three messages.
    EXPECT_TRUE(overlay().isHidden());
    EXPECT_EQ(delegate->hides, 1);
    EXPECT_EQ(overlay().messageHistory().size(), 3u);
}

TEST_F(StatusBarOverlayTest, FinishAndErrorMessagesWaitTheirTurnAndKeepTheirMark)
{
    // A finish posted while earlier messages are shown or waiting drops none of them and cuts none short.
    overlay().postMessage("clearing", 2);
    overlay().postMessage("still clearing", 2);
    overlay().postFinishMessage("done", 2);
    overlay().postErrorMessage("failed", 1);
    EXPECT_EQ(shown(overlay()), "clearing");
    // The finish and the error queue behind "still clearing" rather than replacing it, which makes
    // three waiting.
    EXPECT_EQ(overlay().queuedMessageCount(), 3u);
    advance(1.9);
    EXPECT_EQ(shown(overlay()), "clearing");
    advance(0.1);
    EXPECT_EQ(shown(overlay()), "still clearing");
    advance(2);
    EXPECT_EQ(shown(overlay()), "done");
    EXPECT_EQ(overlay().currentMessage()->kind, StatusBarOverlay::MessageKind::Finished);
    advance(2);
    EXPECT_EQ(shown(overlay()), "failed");
    EXPECT_EQ(overlay().currentMessage()->kind, StatusBarOverlay::MessageKind::Error);
    advance(1);
    EXPECT_TRUE(overlay().isHidden());

    // On a hidden overlay a finish shows at once.
    overlay().postFinishMessage("done again", 2);
    // On a hidden overlay, a finish shows at once.
    EXPECT_EQ(shown(overlay()), "done again");
}

TEST_F(StatusBarOverlayTest, AnImmediateMessageReplacesTheShownOneAndDropsTheQueue)
{
    overlay().postMessage("clearing", 2);
    overlay().postMessage("still clearing", 2);
    advance(1);
    // At 1 second the immediate message replaces "clearing" and empties the queue. Its 2 seconds
    // run from here, so it hides at 3 and not at 2.
    overlay().postImmediateMessage("now", 2);
    EXPECT_EQ(shown(overlay()), "now");
    EXPECT_EQ(overlay().queuedMessageCount(), 0u);
    advance(1.5); // the replaced message's time does not cut the new one short
    EXPECT_EQ(shown(overlay()), "now");
    advance(0.5);
    EXPECT_TRUE(overlay().isHidden());

    std::vector<std::string> history;
    for (const auto& message : overlay().messageHistory())
        history.push_back(message.text);
    // The history keeps only messages that were shown, so the dropped "still clearing" is absent.
    EXPECT_EQ(history, (std::vector<std::string> {"clearing", "now"}));
}

TEST_F(StatusBarOverlayTest, AMessageWithoutDurationStaysUntilHidden)
{
    auto delegate = ns::alloc<HideCounter>();
    overlay().setDelegate(delegate);
    // A duration of 0 sets no timer, so the message stays for the whole hour.
    overlay().postImmediateMessage("holding", 0);
    advance(3600);
    EXPECT_EQ(shown(overlay()), "holding");
    overlay().hide();
    // The second hide finds the overlay already hidden.
    overlay().hide();
    EXPECT_TRUE(overlay().isHidden());
    EXPECT_EQ(delegate->hides, 1) << "hiding a hidden overlay tells nobody";

    // Progress is clamped to the range 0 to 1: 1.5 reads back as 1 and -1 reads back as 0.
    overlay().setProgress(1.5);
    EXPECT_EQ(overlay().progress(), 1.0);
    overlay().setProgress(-1);
    EXPECT_EQ(overlay().progress(), 0.0);
}
