#pragma once
// Renders what the user of the simulated phone sees as text, and notes what on it a tap can reach.
//
// The text, from the top: the visible controller chain of the window (tab bar controller with the selected
// tab, navigation stack top, presented controllers on top); the status-bar overlay's message; the navigation
// bar of the front-most navigation stack (left items, the title or the title view's label, right items;
// fixed and flexible spaces left out); then the visible views in reading order, top to bottom and then left
// to right (views side by side share a line): labels, buttons as [title] or [image name], text fields and
// search bars (text, else placeholder), switches, sliders, image views by image name, activity indicators
// while animating, table views' visible rows with their section headers, web views (title, address, the
// start of the text), launcher items with badges, the platform tab bar's items; then any alert or action
// sheet shown (title, message, buttons). Hidden views, views with alpha near 0, views outside the window and
// views covered by a presented controller are left out.
//
// Every element a tap can reach gets a number, shown as "[3] 电影"; RenderedScreen keeps what a tap on it
// does, and what the console's other commands act on (tab targets, the scroll view in front, the text
// inputs). A rendering holds views weakly: acting on a view that has gone since does nothing.
//
// Main thread only.

#include "foundation/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Window;
}

namespace console {

// One thing on the screen that a tap reaches.
struct ScreenElement {
    int number = 0;
    // What the screen shows for it (a title, a row's texts, an image name).
    std::string text;
    // Performs the tap as the user's finger would: the control's actions, the row's selection through the
    // table's delegate, the bar item's action, the alert button through the alert's delegate.
    std::function<void()> tap;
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
    // Drags the front-most scroll view or table view one page (down, or up when `up`), with the calls its
    // delegate gets from a finger; empty when no scroll view is shown.
    std::function<void(bool up)> scroll;
    // The text fields and search bars shown, in reading order.
    std::vector<TextInput> textInputs;

    // The element with the number; null when there is none.
    const ScreenElement* element(int number) const;
    // The input `type` goes to: the first responder, else the first shown; null when none is shown.
    const TextInput* typingTarget() const;
    // The first element whose text equals the given text, else the first whose text contains it; null when
    // none does or the text is empty.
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
