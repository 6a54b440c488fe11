#pragma once
// The status-bar overlay's message as a view over the status bar: what the console reads as the
// "(status)" line and paints over the status bar. The view holds nothing of its own; it describes the
// shared overlay's current message (its kind's mark, and the progress under it). Main thread only.

#include "uikit/View.h"

namespace sdk {

class StatusBarOverlayView : public ui::View {
public:
    // Shows the shared overlay's message through the kit's overlays (a view while there is a message);
    // calling it again changes nothing.
    static void addOverlaySource();

    ui::ViewDescription describe() const override;
};

} // namespace sdk
