#pragma once
// The views shown over the screen without standing in its view tree: a message over the status bar, and
// sheets and alerts in front of the screen. The console reads and paints them after the screen, from
// their descriptions. The kit's action sheets and alerts are always among them; a higher layer that shows
// such a view of its own (the status-bar overlay, the sharing sheet) adds a source that answers the views
// it shows now. Sources are wiring, not state: they stay for the process (a reset for tests keeps them)
// and are asked afresh on every read. Main thread only.

#include "foundation/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

class View;

class Overlays {
public:
    // Where an overlay stands, back to front: over the status bar; then in front of the screen, a higher
    // layer's sheets, the kit's action sheets, the kit's alerts.
    enum class Layer { StatusBar, Sheet, ActionSheet, Alert };
    using Source = std::function<std::vector<ns::Ref<View>>()>;

    // Adds the source of a layer's views under a name; a source of the same name is replaced.
    static void setSource(Layer layer, const std::string& name, Source source);

    // The views over the status bar, in the order their sources answer them.
    static std::vector<ns::Ref<View>> overStatusBar();
    // The views in front of the screen, the front one last.
    static std::vector<ns::Ref<View>> inFront();
};

} // namespace ui
