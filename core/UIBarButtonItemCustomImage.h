#pragma once
// Image bar buttons by style code. A style of 0 or more makes the platform's item of that style. A negative
// style makes a custom button whose background picture is read from the bundle file of its name each time
// (no named-image cache): -1 back (60 x 30), -2 text (60 x 30, the edit picture only before system version
// 7.0), -3 share (60 x 30), -4 action (44 x 30), -5 search (60 x 30), and below -5 a text button with a title
// inset. Custom titles are bold system 14 before 7.0 and 16 from it, in near white. Main thread.

#include "uikit/Action.h"

#include <cstdint>
#include <string>

namespace ui {
class BarButtonItem;
class ViewController;
}

struct UIBarButtonItemCustomImage {
    static constexpr std::int64_t kStyleBack = -1;
    static constexpr std::int64_t kStyleText = -2;
    static constexpr std::int64_t kStyleShare = -3;
    static constexpr std::int64_t kStyleAction = -4;
    static constexpr std::int64_t kStyleSearch = -5;

    // Sets up the newly allocated item and answers it.
    static ns::Ref<ui::BarButtonItem> initWithTitleEx(const ns::Ref<ui::BarButtonItem>& item, const std::string& title,
        std::int64_t style, const ui::Action& action);

    // The back button of a pushed screen: style -1 with an empty title and the action, 60 points wide, on the
    // left after a fixed space of -8 before system version 7.0 and -18 from it.
    static void installBackButton(ui::ViewController& controller, const ui::Action& action);
};
