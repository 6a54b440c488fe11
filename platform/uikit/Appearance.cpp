/*
 * Keeps the appearance proxies as one shared list and merges them for a view. proxy() finds an
 * entry by its view class and container class, or appends one with fresh settings, so the list
 * stays in first-request order. settingsFor() walks the list twice: first the entries without a
 * container whose view test passes, then the entries with a container whose view test passes and
 * whose container test passes for some controller above the view. Because of that order, container
 * settings are laid over plain ones. merge() copies only the values that are set.
 */
#include "uikit/Appearance.h"

#include "foundation/SharedInstance.h"
#include "uikit/View.h"
#include "uikit/ViewController.h"

#include <vector>

namespace ui {

namespace {

// One registered proxy: its key (view class and optional container class), the two tests
// settingsFor() runs, and the settings handed back to callers. containerMatches is nullptr for
// forClass() entries and is only called when containerClass is set.
struct Proxy {
    std::type_index viewClass;
    bool (*viewMatches)(const View&);
    std::optional<std::type_index> containerClass;
    bool (*containerMatches)(const ViewController&);
    ns::Ref<Appearance> settings;
};

// The proxies in the order they were first asked for. Main thread only.
struct AppearanceProxies {
    std::vector<Proxy> all;
};

std::vector<Proxy>& proxies()
{
    return ns::SharedInstance<AppearanceProxies>::get().all;
}

// The controllers that hold the view: the controller of each view up the tree, with its parents.
std::vector<ns::Ref<ViewController>> containersOf(const View& view)
{
    // Walks from the view up to the root; for each view, it takes that view's controller and then
    // the controller's parent chain. A controller can be listed more than once, which only repeats
    // its test.
    std::vector<ns::Ref<ViewController>> found;
    for (auto current = view.self<View>(); current; current = current->superview())
        for (auto controller = current->viewController(); controller; controller = controller->parentViewController())
            found.push_back(controller);
    return found;
}

} // namespace

ns::Ref<Appearance> Appearance::proxy(std::type_index viewClass, bool (*viewMatches)(const View&),
    std::optional<std::type_index> containerClass, bool (*containerMatches)(const ViewController&))
{
    // Lookup compares type_index values only, so the test functions given on a later request are
    // ignored and the first request's functions stay.
    for (const auto& entry : proxies())
        if (entry.viewClass == viewClass && entry.containerClass == containerClass)
            return entry.settings;
    auto settings = ns::alloc<Appearance>();
    proxies().push_back(Proxy { viewClass, viewMatches, containerClass, containerMatches, settings });
    return settings;
}

ns::Ref<Appearance> Appearance::settingsFor(const View& view)
{
    auto merged = ns::alloc<Appearance>();
    for (const auto& entry : proxies())
        if (!entry.containerClass && entry.viewMatches(view))
            merged->merge(*entry.settings);
    std::vector<ns::Ref<ViewController>> containers;
    // The containers are collected only when a container entry's view test first passes, so a view
    // that no container proxy matches never walks the tree.
    bool containersKnown = false;
    for (const auto& entry : proxies()) {
        if (!entry.containerClass || !entry.viewMatches(view))
            continue;
        if (!containersKnown) {
            containers = containersOf(view);
            containersKnown = true;
        }
        for (const auto& container : containers)
            if (entry.containerMatches(*container)) {
                merged->merge(*entry.settings);
                // One matching container is enough: the entry is merged once even when several
                // controllers match.
                break;
            }
    }
    return merged;
}

ns::Ref<Image> Appearance::backgroundImageForBarMetrics(BarMetrics metrics) const
{
    auto found = m_backgroundImages.find(metrics);
    return found == m_backgroundImages.end() ? nullptr : found->second;
}

void Appearance::setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics)
{
    // A null image erases the entry, so backgroundImageForBarMetrics answers nullptr for that
    // metrics again.
    if (image)
        m_backgroundImages[metrics] = image;
    else
        m_backgroundImages.erase(metrics);
}

void Appearance::merge(const Appearance& other)
{
    // Only values the other proxy sets replace these, so the last merged proxy wins field by
    // field. Images are overwritten per metrics key, and keys found only here are kept.
    if (other.tintColor)
        tintColor = other.tintColor;
    if (other.barTintColor)
        barTintColor = other.barTintColor;
    if (other.backgroundColor)
        backgroundColor = other.backgroundColor;
    if (other.barStyle)
        barStyle = other.barStyle;
    for (const auto& [metrics, image] : other.m_backgroundImages)
        m_backgroundImages[metrics] = image;
}

} // namespace ui
