#pragma once
// Renders what the user of the simulated phone sees as text, and notes what on it a tap can reach. It knows
// views only through their own descriptions (View::describe(), uikit/ViewDescription.h), and the overlays
// shown over the screen through ui::Overlays.
//
// The text, from the top: the visible controller chain of the window (tab bar controller with the selected
// tab, navigation stack top, presented controllers on top); the message over the status bar; the navigation
// bar of the front-most navigation stack (its back button, left items, the title or the title view's texts,
// right items; spaces left out; its prompt above); then what the visible views read as, in reading order:
// top to bottom and then left to right (views side by side share a line), each view's elements where the
// view places them, the texts inside a table row or a view with a tap recogniser joined into one piece;
// then each alert or sheet shown in front (its heading, texts and
// buttons). Hidden views, views with alpha near 0, views outside the window (or cut off by a view that
// clips) and views covered by a presented controller are left out.
//
// Every element a finger can reach gets a number, shown as "[3] 电影"; RenderedScreen keeps what a tap on it
// does (or a slide of a slider, a swipe of a table row), and what the console's other commands act on (tab
// targets, the scroll views, the text inputs). What a finger reaches is found as the phone finds it: the
// window hit-tests the element's place (its middle, else another point of it) from the top of the view tree
// down, and the element is reached only when the view the touch lands on is the element's own view or
// inside it. A view above it that takes touches, translucent or not (a sheet's dimming layer), takes the
// touch instead: the covered element is still read where it shows through, but gets no number, its tab no
// `tab`, its input no typing, its scroll view no `scroll`, as the picture shows it under what covers it
// (dimmed under a dimming layer). An opaque view hides what lies under it from the text as well. An alert or
// sheet in front takes every tap: nothing behind it is numbered. A rendering holds views weakly: acting on a
// view that has gone since does nothing.
//
// Main thread only.

#include "foundation/Object.h"
#include "uikit/ViewDescription.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Window;
}

namespace console {

// One thing on the screen that a finger reaches.
struct ScreenElement {
    int number = 0;
    // What the screen shows for it (a title, a row's texts, an image name).
    std::string text;
    // What is printed after the text: a badge " (3)", a launcher item's " (分享)", the selected mark " *".
    std::string mark;
    // Performs the tap as the user's finger would: the control's actions, the row's selection through the
    // table's delegate, the bar item's action, the alert button through the alert's delegate; null for an
    // element that is not tapped (a slider).
    std::function<void()> tap;
    // Drags a slider's thumb to the value as a finger would; null for what is not a slider.
    std::function<void(double value)> slide;
    // Swipes across a table row (which shows its delete button when its table lets it be deleted); null for
    // what takes no swipe.
    std::function<void()> swipe;
    // Drags the scroll view the element is in (the innermost) one page in the direction, as the screen's
    // scroll does; null when it is in none. `scrollDirection` is the way that fits it: right for a pager
    // that only moves sideways, else down.
    std::function<void(ui::ScrollDirection)> scroll;
    ui::ScrollDirection scrollDirection = ui::ScrollDirection::Down;
};

// A text field or search bar shown.
struct TextInput {
    bool isFirstResponder = false;
    // Types the text at the end of what the input holds, asking its delegate as a keyboard would (an input
    // that is not first responder becomes it first).
    std::function<void(const std::string& text)> type;
    // Presses the keyboard's return (search) key.
    std::function<void()> pressReturn;
};

struct RenderedScreen {
    std::string text;
    std::vector<ScreenElement> elements;
    // What `tab N` selects, left to right: the platform tab bar's items when it is shown, else the buttons
    // laid over the hidden bar's area at the bottom of the screen.
    std::vector<std::function<void()>> tabs;
    // Drags the screen's main list one page (down, or up when `up`), with the calls its delegate gets from
    // a finger: the largest scroll view a finger reaches that moves up and down (a table always does; the
    // front-most when two are as large), else the front-most one a finger reaches that does not only move
    // sideways; empty when there is none.
    std::function<void(bool up)> scroll;
    // Drags the front-most scroll view a finger reaches whose content is wider than it one page sideways
    // (to show what is on its left when `left`, else on its right), as scroll does; empty when there is none.
    std::function<void(bool left)> scrollSideways;
    // The text fields and search bars shown, in reading order.
    std::vector<TextInput> textInputs;
    // What stands between a finger and the back button, so that `back` reaches nothing: the alert or sheet
    // in front ("alert: 确认"), a composer in front (which closes with its own 取消 or 发送), or a view over
    // the navigation bar's back button. Empty when nothing does.
    std::string backCover;

    // The element with the number; null when there is none.
    const ScreenElement* element(int number) const;
    // The input `type` goes to: the first responder, else the first shown; null when none is shown.
    const TextInput* typingTarget() const;
    // The element `tap TEXT` takes, the first of these: the text equals the element's text; it equals the
    // element's text as printed (with its mark: "趣拾集 (分享)"); the element's text contains it; the element's
    // printed text contains it starting within the element's own text ("拾集 (分" — but not the mark alone,
    // which a badge may share with other elements). Null when none does or the text is empty.
    const ScreenElement* find(std::string_view text) const;
    // Whether the rendered text contains the fragment.
    bool shows(std::string_view fragment) const;
};

class ScreenRenderer {
public:
    // The screen of the window, after the layout pass a screen refresh makes; an empty screen for null.
    static RenderedScreen render(const ns::Ref<ui::Window>& window);
    // The screen of the application's key window.
    static RenderedScreen renderKeyWindow();
    // The window the user sees: the application's key window, else its delegate's window; null before
    // either exists.
    static ns::Ref<ui::Window> keyWindow();
};

} // namespace console
