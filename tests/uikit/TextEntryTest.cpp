// Text entry: the text field's editing cycle and delegate (including a delegate that refuses a change),
// the search bar's delegate as the console types into it, and the text view.

#include "KitFixture.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "uikit/Button.h"
#include "uikit/EventDispatch.h"
#include "uikit/Font.h"
#include "uikit/SearchBar.h"
#include "uikit/SearchBarBackground.h"
#include "uikit/SearchBarDelegate.h"
#include "uikit/SearchBarTextField.h"
#include "uikit/TextField.h"
#include "uikit/TextFieldDelegate.h"
#include "uikit/TextView.h"
#include "uikit/TextViewDelegate.h"

#include <gtest/gtest.h>

namespace {

using ui::TextField;
using ui::TextRange;
using Journal = std::vector<std::string>;

// A delegate that writes what it is asked and told, refuses changes that would put a digit in the text,
// and answers the other questions as set.
class FieldDelegate : public ns::Object, public ui::TextFieldDelegate {
public:
    // Every question goes through note, so the journal records the question even when the answer
    // is no. Whether editing may begin comes from allowBegin, which
    // RefusedBeginningMeansNoEditingAndNoTyping turns off.
    bool textFieldShouldBeginEditing(const ns::Ref<TextField>&) override { return note("shouldBegin", allowBegin); }
    void textFieldDidBeginEditing(const ns::Ref<TextField>&) override { journal.push_back("didBegin"); }
    bool textFieldShouldEndEditing(const ns::Ref<TextField>&) override { return note("shouldEnd", allowEnd); }
    void textFieldDidEndEditing(const ns::Ref<TextField>&) override { journal.push_back("didEnd"); }
    // The range is stored before the answer is known, so ranges.back() is the last range asked
    // about, whether or not the change went through. Text with any ASCII digit is refused. A
    // deletion asks with empty text, which has no digit, so deletions are accepted and journal as
    // "shouldChange " with a trailing space.
    bool shouldChangeCharactersInRange(const ns::Ref<TextField>&, TextRange range, const std::string& text) override
    {
        ranges.push_back(range);
        return note("shouldChange " + text, text.find_first_of("0123456789") == std::string::npos);
    }
    bool textFieldShouldClear(const ns::Ref<TextField>&) override { return note("shouldClear", allowClear); }
    // Return is always accepted here. Whether it then ends editing is up to the field, as
    // ClearAndReturnKeys shows.
    bool textFieldShouldReturn(const ns::Ref<TextField>&) override { return note("shouldReturn", true); }

    // All three answers start as yes, so the fixture's field edits normally until a test flips
    // one.
    bool allowBegin = true;
    bool allowEnd = true;
    bool allowClear = true;
    // The EventLog targets write into this journal too, so delegate calls and control events land
    // in one list in the order they happened.
    Journal journal;
    std::vector<TextRange> ranges;

private:
    // Writes the question and hands back the answer unchanged, so each override stays a single
    // expression.
    bool note(const std::string& question, bool answer)
    {
        journal.push_back(question);
        return answer;
    }
};

// Writes the control events it gets.
class EventLog : public ns::Object {
public:
    // The journal is held by reference, not copied, so each firing lands in the delegate's
    // journal. That journal must outlive the log.
    explicit EventLog(std::string name, Journal& journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }
    void fire() { m_journal.push_back(m_name); }

private:
    std::string m_name;
    Journal& m_journal;
};

// Each test gets a text field in the window with the journaling delegate and one log per editing
// event, all writing into delegate->journal.
class TextFieldTest : public kit_testing::KitFixture {
protected:
    // The body runs after the default member initialisers below, so field and delegate already
    // exist here.
    TextFieldTest()
    {
        field->setDelegate(delegate);
        // Three pairs of journal name and control event, each wired to the field through its own
        // EventLog.
        for (auto [name, event] : { std::pair { "event:begin", ui::ControlEvent::EditingDidBegin },
                 { "event:changed", ui::ControlEvent::EditingChanged }, { "event:end", ui::ControlEvent::EditingDidEnd } }) {
            // The vector holds the logs for the fixture's lifetime. logs.back() on the next line
            // is the one just made.
            logs.push_back(ns::alloc<EventLog>(name, delegate->journal));
            field->addTarget(ui::Action(logs.back(), &EventLog::fire), event);
        }
    }
    // Ends any editing a test leaves on the fixture's field. Other fields a test makes are
    // resigned by that test.
    ~TextFieldTest() override { field->resignFirstResponder(); }

    // The frame spans x 20 to 220 and y 20 to 51, so the tap at (50, 30) in ATapStartsEditing...
    // lands inside it.
    ns::Ref<TextField> field = place<TextField>(ui::Rect(20, 20, 200, 31));
    ns::Ref<FieldDelegate> delegate = ns::alloc<FieldDelegate>();
    std::vector<ns::Ref<EventLog>> logs;
};

TEST_F(TextFieldTest, TypingAsksTheDelegateWhichMayRefuse)
{
    // The field isn't editing yet, so this first insert runs the begin cycle (shouldBegin,
    // didBegin, event:begin) before it asks about the change.
    EXPECT_TRUE(field->insertText("星澜"));
    // Refused for its digits: it returns false, the text is unchanged, and no event:changed
    // follows in the journal.
    EXPECT_FALSE(field->insertText("42"));
    EXPECT_TRUE(field->insertText("ok"));
    EXPECT_EQ(field->text(), "星澜ok");
    EXPECT_EQ(delegate->journal, (Journal { "shouldBegin", "didBegin", "event:begin", "shouldChange 星澜", "event:changed",
                                     "shouldChange 42", "shouldChange ok", "event:changed" }));
    // Ranges count code points, not bytes.
    EXPECT_EQ(delegate->ranges.back(), (TextRange { 2, 0 }));
    // Cleared so the next check lists only the deletion and the refused replacement.
    delegate->journal.clear();
    // With four code points in the text, deleting backward asks for {3, 1} with empty text and
    // removes the final letter.
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->text(), "星澜o");
    EXPECT_EQ(delegate->ranges.back(), (TextRange { 3, 1 }));
    // A refused change leaves the text alone and sends nothing.
    EXPECT_FALSE(field->replaceCharactersInRange({ 0, 1 }, "1"));
    EXPECT_EQ(field->text(), "星澜o");
    // The empty-text question comes from the deletion and is followed by its change event. The
    // refused "1" adds only its question.
    EXPECT_EQ(delegate->journal, (Journal { "shouldChange ", "event:changed", "shouldChange 1" }));
}

TEST_F(TextFieldTest, AcceptedChangesArePostedAndCodeChangesAreNot)
{
    // Counted through the lambda, which captures posts by reference.
    int posts = 0;
    auto observer = ns::NotificationCenter::defaultCenter().addObserverForName(
        TextField::kTextDidChangeNotification, ns::Value(), [&](const ns::Notification&) { ++posts; });
    // A change made in code doesn't post, so the count stays 0.
    field->setText("set in code");
    EXPECT_EQ(posts, 0);
    // Inserted after the code-set text, giving "set in code!", and posts once.
    field->insertText("!");
    // Refused for the digit, so there is no second post.
    field->insertText("7");
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(field->text(), "set in code!");
}

TEST_F(TextFieldTest, RefusedBeginningMeansNoEditingAndNoTyping)
{
    delegate->allowBegin = false;
    // Becoming first responder asks shouldBegin and is refused.
    EXPECT_FALSE(field->becomeFirstResponder());
    // Typing also tries to begin editing first, so it asks shouldBegin a second time and is
    // refused too. No shouldChange is asked, as the journal shows.
    EXPECT_FALSE(field->insertText("abc"));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(delegate->journal, (Journal { "shouldBegin", "shouldBegin" }));
}

TEST_F(TextFieldTest, ATapStartsEditingAndAnotherFieldTakesOverOnlyWhenThisOneMayEnd)
{
    ui::EventDispatch::tap(window, { 50, 30 });
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFirstResponder());
    // This second field has no delegate, so only the first field's shouldEnd answer decides
    // whether it can take over.
    auto other = place<TextField>(ui::Rect(20, 100, 200, 31));
    delegate->allowEnd = false;
    // The current field refuses to end, so the takeover fails and the first field keeps editing.
    EXPECT_FALSE(other->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());
    delegate->allowEnd = true;
    // Now the first field ends, closing its cycle with shouldEnd, didEnd and finally event:end.
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->journal.back(), "event:end");
    // The fixture's destructor resigns only field, so this one is resigned here.
    other->resignFirstResponder();
}

TEST_F(TextFieldTest, ClearAndReturnKeys)
{
    // Begins editing and leaves "abc" in the field.
    field->insertText("abc");
    delegate->allowClear = false;
    // The refused clear returns false and keeps the text.
    EXPECT_FALSE(field->clear());
    EXPECT_EQ(field->text(), "abc");
    delegate->allowClear = true;
    EXPECT_TRUE(field->clear());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->displayedText(), "");
    // While the text is empty, displayedText shows the placeholder instead.
    field->placeholder = "电影、电视剧、演员...";
    EXPECT_EQ(field->displayedText(), "电影、电视剧、演员...");
    // Return ends editing only when something listens for the end-on-exit event.
    field->returnKey();
    // No target listens for EditingDidEndOnExit yet, so the field keeps editing.
    EXPECT_TRUE(field->isEditing());
    auto exitLog = ns::alloc<EventLog>("event:exit", delegate->journal);
    field->addTarget(ui::Action(exitLog, &EventLog::fire), ui::ControlEvent::EditingDidEndOnExit);
    // Cleared so the journal shows only the second return.
    delegate->journal.clear();
    field->returnKey();
    EXPECT_FALSE(field->isEditing());
    // The exit event fires before the end cycle: shouldReturn, event:exit, then shouldEnd, didEnd
    // and event:end.
    EXPECT_EQ(delegate->journal, (Journal { "shouldReturn", "event:exit", "shouldEnd", "didEnd", "event:end" }));
}

TEST_F(TextFieldTest, SecureEntryShowsDots)
{
    field->secureTextEntry = true;
    field->setText("密码ab");
    // One bullet per code point. Two CJK characters and two letters are 8 bytes in UTF-8 but 4
    // code points, so there are 4 bullets.
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022\u2022");
}

// A search bar delegate that writes what it is told and refuses text with a space.
class BarDelegate : public ns::Object, public ui::SearchBarDelegate {
public:
    // note always returns true, so beginning is accepted.
    bool searchBarShouldBeginEditing(const ns::Ref<ui::SearchBar>&) override { return note("shouldBegin"); }
    void searchBarTextDidBeginEditing(const ns::Ref<ui::SearchBar>&) override { note("didBegin"); }
    void searchBarTextDidEndEditing(const ns::Ref<ui::SearchBar>&) override { note("didEnd"); }
    // Reports the whole text after each accepted change, so the two inserts journal "changed 星"
    // and then "changed 星澜".
    void textDidChange(const ns::Ref<ui::SearchBar>&, const std::string& text) override { note("changed " + text); }
    // Refuses any text containing a space and writes nothing, so the refused "a b" leaves no line
    // in the journal.
    bool shouldChangeTextInRange(const ns::Ref<ui::SearchBar>&, TextRange, const std::string& text) override
    {
        return text.find(' ') == std::string::npos;
    }
    // Reads the bar's text at click time, so the line shows what was typed by then.
    void searchBarSearchButtonClicked(const ns::Ref<ui::SearchBar>& bar) override { note("search " + bar->text()); }
    void searchBarCancelButtonClicked(const ns::Ref<ui::SearchBar>&) override { note("cancel"); }
    Journal journal;

private:
    bool note(const std::string& line)
    {
        journal.push_back(line);
        return true;
    }
};

TEST_F(TextFieldTest, SearchBarTellsItsDelegateWhatIsTypedAndClicked)
{
    auto bar = place<ui::SearchBar>(ui::Rect(0, 0, 320, 44));
    auto barDelegate = ns::alloc<BarDelegate>();
    bar->setDelegate(barDelegate);
    EXPECT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(bar->isEditing());
    EXPECT_TRUE(bar->insertText("星"));
    // Refused for its space: it returns false and textDidChange isn't called.
    EXPECT_FALSE(bar->insertText("a b"));
    EXPECT_TRUE(bar->insertText("澜"));
    bar->clickSearchButton();
    bar->setShowsCancelButton(true);
    // The bar's frame starts at the origin, so the midpoint of the cancel button's frame, given in
    // the bar's coordinates, is tapped as a window point.
    const ui::Rect cancel = bar->cancelButton()->frame();
    ui::EventDispatch::tap(window, { cancel.midX(), cancel.midY() });
    // Ending editing adds didEnd, the last line of the journal.
    bar->resignFirstResponder();
    EXPECT_EQ(barDelegate->journal,
        (Journal { "shouldBegin", "didBegin", "changed 星", "changed 星澜", "search 星澜", "cancel", "didEnd" }));
    // The parts callers restyle are found by their classes; the background comes first.
    ASSERT_FALSE(bar->subviews().empty());
    // dynamic_pointer_cast gives null unless the first subview is a SearchBarBackground, so
    // EXPECT_TRUE checks its class.
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::SearchBarBackground>(bar->subviews().front()));
    EXPECT_EQ(bar->searchField()->className(), "ui::SearchBarTextField");
}

class TextViewLog : public ns::Object, public ui::TextViewDelegate {
public:
    // Refuses only the exact text "x"; anything else goes through.
    bool shouldChangeTextInRange(const ns::Ref<ui::TextView>&, TextRange, const std::string& text) override { return text != "x"; }
    // Records the view's whole text after each accepted change.
    void textViewDidChange(const ns::Ref<ui::TextView>& view) override { changes.push_back(view->text()); }
    Journal changes;
};

TEST_F(TextFieldTest, TextViewWrapsAndTellsItsDelegate)
{
    // The margins take 16 points across, the 56 of the frame minus the 40 for text.
    auto view = place<ui::TextView>(ui::Rect(0, 0, 56, 100)); // 40 points for text after the margins
    view->setFont(ui::Font::systemFontOfSize(10));
    auto log = ns::alloc<TextViewLog>();
    view->setDelegate(log);
    // At size 10 each CJK character is 10 wide, so 40 points hold four: "一二三四", then "五六". Text
    // set in code doesn't reach textViewDidChange, as changes shows later.
    view->setText("一二三四五六");
    EXPECT_EQ(view->displayedLines(), (Journal { "一二三四", "五六" }));
    EXPECT_EQ(view->contentSize().height, 2 * 12 + 16);
    // Appended at the end, giving seven characters, and reported once.
    EXPECT_TRUE(view->insertText("七"));
    // Refused by the delegate, so changes gains nothing.
    EXPECT_FALSE(view->insertText("x"));
    EXPECT_EQ(log->changes, (Journal { "一二三四五六七" }));
    view->editable = false;
    view->resignFirstResponder();
    // With editable false, the view refuses to become first responder.
    EXPECT_FALSE(view->becomeFirstResponder());
}

} // namespace
