/*
 * Collects the views drawn outside the view tree from named sources kept in one process-wide map,
 * plus the action sheets and alerts the kit shows. Each read calls every source of the asked layer
 * again and drops null views.
 */
#include "uikit/Overlays.h"

#include "uikit/ActionSheet.h"
#include "uikit/AlertView.h"

#include <map>
#include <utility>

namespace ui {

namespace {

struct OverlaySource {
    Overlays::Layer layer;
    Overlays::Source source;
};

// The added sources by name. Never destroyed, as the class registry is not.
std::map<std::string, OverlaySource>& overlaySources()
{
    static auto* const sources = new std::map<std::string, OverlaySource>;
    return *sources;
}

std::vector<ns::Ref<View>> overlaysOfLayer(Overlays::Layer layer)
{
    std::vector<ns::Ref<View>> views;
    // std::map iterates by key, so the sources of one layer are read in name order.
    for (const auto& [name, added] : overlaySources()) {
        if (added.layer != layer)
            continue;
        for (auto& view : added.source()) {
            if (view)
                views.push_back(std::move(view));
        }
    }
    return views;
}

template <class Shown>
void appendOverlays(std::vector<ns::Ref<View>>& views, const std::vector<ns::Ref<Shown>>& shown)
{
    views.insert(views.end(), shown.begin(), shown.end());
}

} // namespace

void Overlays::setSource(Layer layer, const std::string& name, Source source)
{
    // operator[] replaces an entry of the same name, even one added for another layer.
    overlaySources()[name] = OverlaySource { layer, std::move(source) };
}

std::vector<ns::Ref<View>> Overlays::overStatusBar()
{
    return overlaysOfLayer(Layer::StatusBar);
}

std::vector<ns::Ref<View>> Overlays::inFront()
{
    // Back to front: the Sheet sources, then the ActionSheet sources and the kit's shown sheets,
    // then the Alert sources and the kit's shown alerts.
    std::vector<ns::Ref<View>> views = overlaysOfLayer(Layer::Sheet);
    appendOverlays(views, overlaysOfLayer(Layer::ActionSheet));
    appendOverlays(views, ActionSheet::shownSheets());
    appendOverlays(views, overlaysOfLayer(Layer::Alert));
    appendOverlays(views, AlertView::shownAlerts());
    return views;
}

} // namespace ui
