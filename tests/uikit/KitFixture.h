#pragma once
// Shared by the tests of the kit's views and controls: a fresh main loop, sandbox, manual clock and
// process-wide state (MainLoopFixture), and a 320 x 480 window to put views in and to touch.

#include "support/MainLoopFixture.h"
#include "uikit/Window.h"

namespace kit_testing {

class KitFixture : public testing_support::MainLoopFixture {
protected:
    KitFixture()
    {
        window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
    }

    // Makes the view with the frame and puts it in the window.
    template <class V>
    ns::Ref<V> place(const ui::Rect& frame)
    {
        auto view = std::static_pointer_cast<V>(ns::alloc<V>()->initWithFrame(frame));
        window->addSubview(view);
        return view;
    }

    ns::Ref<ui::Window> window;
};

} // namespace kit_testing
