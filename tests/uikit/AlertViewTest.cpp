// Alerts and action sheets: button order and indices, taps reaching a live delegate in the platform's
// order, a destroyed delegate skipped, the shown list that keeps a shown alert alive and that the console
// reads, and the text fields of the input styles.

#include "ControllerFixture.h"

#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"
#include "uikit/TextField.h"

#include <optional>

using kit_testing::ControllerFixture;
using ui::ActionSheet;
using ui::AlertView;

namespace {

// Tests alerts and action sheets against a recorder that implements both delegate interfaces. The
// recorder writes each call as a short string, so a test can compare exact call sequences. Each
// test builds its alert or sheet by hand and drives it by tapping, cancelling or dismissing in
// code. The manual clock is advanced past the class's animation duration when a test needs the
// did-dismiss step. AlertView::shownAlerts and ActionSheet::shownSheets are static lists, and the
// tests read them to see what is on screen.
class AlertRecorder : public ns::Object, public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
public:
    // The order of entries is the order in which the delegate calls arrived.
    std::vector<std::string> calls;
    void clickedButtonAtIndex(const ns::Ref<AlertView>& alert, std::int64_t index) override
    {
        // Records whether the alert was still visible at the moment of the click. The bool prints
        // as 0 or 1 through to_string.
        calls.push_back("clicked " + std::to_string(index) + " shown " + std::to_string(alert->isVisible()));
    }
    void willDismissWithButtonIndex(const ns::Ref<AlertView>&, std::int64_t index) override { calls.push_back("will " + std::to_string(index)); }
    void didDismissWithButtonIndex(const ns::Ref<AlertView>&, std::int64_t index) override { calls.push_back("did " + std::to_string(index)); }
    void alertViewCancel(const ns::Ref<AlertView>&) override { calls.push_back("cancel"); }
    void clickedButtonAtIndex(const ns::Ref<ActionSheet>& sheet, std::int64_t index) override
    {
        // Records the title instead of the index, which proves the index given to the delegate
        // maps to the tapped title.
        calls.push_back("sheet clicked " + sheet->buttonTitleAtIndex(index));
    }
    void didDismissWithButtonIndex(const ns::Ref<ActionSheet>&, std::int64_t index) override
    {
        calls.push_back("sheet did " + std::to_string(index));
    }
    using ui::ActionSheetDelegate::willDismissWithButtonIndex;
};

class AlertViewTest : public ControllerFixture { };

TEST_F(AlertViewTest, ButtonIndicesFollowThePlatformOrder)
{
    // shown holds either an alert or a sheet; the loop tells them apart with a dynamic cast.
    struct Case {
        const char* what;
        ns::Ref<ui::View> shown;
        std::vector<std::string> titles;
        std::int64_t cancel;
        std::int64_t destructive;
        std::int64_t firstOther;
    };
    auto alertWithCancel = ns::alloc<AlertView>()->initWithTitle("t", "m", nullptr, std::string("取消"), { "确定", "更多" });
    auto alertWithout = ns::alloc<AlertView>()->initWithTitle("t", "m", nullptr, std::nullopt, { "确定" });
    auto sheet = ns::alloc<ActionSheet>()->initWithTitle("我要分享", nullptr, std::string("取消"), std::string("通过邮件分享"), { "通过短信分享" });
    auto sheetPlain = ns::alloc<ActionSheet>()->initWithTitle("", nullptr, std::nullopt, std::nullopt, { "a", "b" });
    // An alert puts cancel first and then the others, so cancel is 0 and the first other is 1. A
    // sheet puts destructive first, then the others, then cancel, giving 0, 1 and 2. Any button
    // not given has index -1.
    const Case cases[] = {
        { "alert: cancel first", alertWithCancel, { "取消", "确定", "更多" }, 0, -1, 1 },
        { "alert without cancel", alertWithout, { "确定" }, -1, -1, 0 },
        { "sheet: destructive, others, cancel last", sheet, { "通过邮件分享", "通过短信分享", "取消" }, 2, 0, 1 },
        { "sheet with others only", sheetPlain, { "a", "b" }, -1, -1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast fails for sheets, which go to the else branch; the destructive index is only
        // checked there.
        if (auto alert = std::dynamic_pointer_cast<AlertView>(c.shown)) {
            EXPECT_EQ(alert->buttonTitles(), c.titles);
            EXPECT_EQ(alert->cancelButtonIndex, c.cancel);
            EXPECT_EQ(alert->firstOtherButtonIndex(), c.firstOther);
            // Both out-of-range ends, -1 and numberOfButtons, give an empty title.
            EXPECT_EQ(alert->buttonTitleAtIndex(-1), "");
            EXPECT_EQ(alert->buttonTitleAtIndex(alert->numberOfButtons()), "");
        } else {
            auto actionSheet = std::dynamic_pointer_cast<ActionSheet>(c.shown);
            EXPECT_EQ(actionSheet->buttonTitles(), c.titles);
            EXPECT_EQ(actionSheet->cancelButtonIndex, c.cancel);
            EXPECT_EQ(actionSheet->destructiveButtonIndex, c.destructive);
            EXPECT_EQ(actionSheet->firstOtherButtonIndex(), c.firstOther);
        }
    }
}

TEST_F(AlertViewTest, TapReachesALiveDelegateThenDismisses)
{
    auto recorder = ns::alloc<AlertRecorder>();
    ns::Weak<AlertView> weakAlert;
    {
        // The only local strong reference lives in this inner scope.
        auto alert = ns::alloc<AlertView>()->initWithTitle("趣拾集", "邮件已发送!", recorder, std::string("取消"), { "确定" });
        alert->show();
        // A second show must not add the alert to the shown list again.
        alert->show();
        weakAlert = alert;
    }
    // Once the scope has ended, only the shown list can be keeping the alert alive.
    ASSERT_EQ(AlertView::shownAlerts().size(), 1u) << "shown once, and kept alive while shown";
    auto alert = weakAlert.lock();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "趣拾集");

    // With two buttons, index 2 is out of range; it returns false and records nothing, as the call
    // list below shows.
    EXPECT_FALSE(alert->tapButtonAtIndex(2)) << "no such button";
    EXPECT_TRUE(alert->tapButtonAtIndex(1));
    // The click and the will-dismiss call arrive during the tap, with the alert still visible at
    // the click. The did-dismiss call waits for the animation.
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "clicked 1 shown 1", "will 1" }));
    EXPECT_TRUE(AlertView::shownAlerts().empty());
    // Drops the test's reference, so only the pending dismissal holds the alert until its
    // animation ends.
    alert.reset();
    advance(AlertView::kAnimationDuration);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "clicked 1 shown 1", "will 1", "did 1" }));
    EXPECT_FALSE(weakAlert.lock()) << "released once its dismissal is over";
}

TEST_F(AlertViewTest, DestroyedDelegateIsSkipped)
{
    auto recorder = ns::alloc<AlertRecorder>();
    auto alert = ns::alloc<AlertView>()->initWithTitle("删除", "", recorder, std::string("取消"), { "删除" });
    alert->show();
    // The recorder is destroyed while the alert is shown. The tap and dismissal must still
    // complete with no delegate to call.
    recorder.reset();
    EXPECT_TRUE(alert->tapButtonAtIndex(0));
    advance(AlertView::kAnimationDuration);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(AlertView::shownAlerts().empty());
}

TEST_F(AlertViewTest, CancelAndDismissInCode)
{
    auto recorder = ns::alloc<AlertRecorder>();
    auto alert = ns::alloc<AlertView>()->initWithTitle("t", "", recorder, std::string("取消"), { "确定" });
    alert->show();
    // cancel reports "cancel" and then the will and did calls with the cancel index 0, all before
    // it returns.
    alert->cancel();
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "cancel", "will 0", "did 0" }));

    recorder->calls.clear();
    alert->show();
    // Passing false for animated makes the will and did calls arrive at once, and no click is
    // reported.
    alert->dismissWithClickedButtonIndex(1, false);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "will 1", "did 1" })) << "dismissing in code is no click";
    alert->dismissWithClickedButtonIndex(1, false);
    EXPECT_EQ(recorder->calls.size(), 2u) << "an alert not shown is not dismissed again";
}

TEST_F(AlertViewTest, InputStylesMakeTheirTextFields)
{
    struct Case {
        ui::AlertViewStyle style;
        std::vector<bool> secure;
    };
    const Case cases[] = {
        { ui::AlertViewStyle::Default, {} },
        { ui::AlertViewStyle::PlainTextInput, { false } },
        { ui::AlertViewStyle::SecureTextInput, { true } },
        { ui::AlertViewStyle::LoginAndPasswordInput, { false, true } },
    };
    // One alert is reused for every style, so each setAlertViewStyle must replace the previous
    // style's fields.
    auto alert = ns::alloc<AlertView>()->initWithTitle("t", "", nullptr, std::nullopt, { "OK" });
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        alert->setAlertViewStyle(c.style);
        for (std::size_t i = 0; i < c.secure.size(); ++i) {
            auto field = alert->textFieldAtIndex(i);
            ASSERT_TRUE(field);
            EXPECT_EQ(field->secureTextEntry, c.secure[i]);
            EXPECT_EQ(field->superview(), alert);
        }
        // The index one past the last field gives null.
        EXPECT_EQ(alert->textFieldAtIndex(c.secure.size()), nullptr);
        // Fields are the alert's only subviews here, so the count also proves the earlier fields
        // were removed.
        EXPECT_EQ(alert->subviews().size(), c.secure.size()) << "the previous style's fields are gone";
    }
}

TEST_F(AlertViewTest, ActionSheetTapReachesItsDelegate)
{
    auto recorder = ns::alloc<AlertRecorder>();
    auto host = ns::alloc<ui::View>()->initWithFrame(ui::Rect(0, 0, 320, 480));
    auto sheet = ns::alloc<ActionSheet>()->initWithTitle("我要分享", recorder, std::string("取消"), std::string("通过邮件分享"), { "通过短信分享" });
    sheet->actionSheetStyle = ui::ActionSheetStyle::BlackTranslucent;
    sheet->showInView(host);
    ASSERT_EQ(ActionSheet::shownSheets().size(), 1u);
    EXPECT_EQ(sheet->shownFromView(), host);
    // Index 1 is the single other button. The recorder only overrides the sheet's click and
    // did-dismiss calls, so no will entry is expected.
    EXPECT_TRUE(sheet->tapButtonAtIndex(1));
    advance(ActionSheet::kAnimationDuration);
    EXPECT_EQ(recorder->calls, (std::vector<std::string> { "sheet clicked 通过短信分享", "sheet did 1" }));
    EXPECT_TRUE(ActionSheet::shownSheets().empty());
}

} // namespace
