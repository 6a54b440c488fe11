#pragma once
// Appearance proxies: the look every view of a class takes, everywhere or only inside a container
// controller of a given class ("when contained in"). A proxy records what was set on it; a view of the
// class (or of a subclass) takes those settings when it comes into a window or into such a container
// (the bars call settingsFor() and set what they understand). Settings of proxies with a container come
// after the plain ones, so they win; among several, the later one set up wins.
//
//   ui::Appearance::whenContainedIn<ui::NavigationBar, ui::TabBarController>()->barTintColor = colour;
//
// The proxies are a shared record, which a reset for tests drops. Main thread only.

#include "uikit/BarMetrics.h"
#include "uikit/Color.h"

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <optional>
#include <typeindex>
#include <vector>

namespace ui {

class Image;
class View;
class ViewController;

class Appearance : public ns::Object {
public:
    // The proxy for every view of the class.
    template <class ViewClass>
    static ns::Ref<Appearance> forClass()
    {
        return proxy(typeid(ViewClass), isKind<ViewClass, View>, std::nullopt, nullptr);
    }
    // The proxy for views of the class inside a controller of the container class: a controller whose
    // view holds the view, or a parent of such a controller.
    template <class ViewClass, class ContainerClass>
    static ns::Ref<Appearance> whenContainedIn()
    {
        return proxy(typeid(ViewClass), isKind<ViewClass, View>, std::type_index(typeid(ContainerClass)),
            isKind<ContainerClass, ViewController>);
    }
    // What every proxy that matches the view in its present place sets, merged in order.
    static ns::Ref<Appearance> settingsFor(const View& view);

    // The settings; unset ones leave the view's own value alone.
    std::optional<Color> tintColor;
    std::optional<Color> barTintColor;
    std::optional<Color> backgroundColor;
    std::optional<BarStyle> barStyle;
    ns::Ref<Image> backgroundImageForBarMetrics(BarMetrics metrics) const;
    void setBackgroundImage(const ns::Ref<Image>& image, BarMetrics metrics);
    const std::map<BarMetrics, ns::Ref<Image>>& backgroundImages() const { return m_backgroundImages; }

    // Lays the settings set on another proxy over these.
    void merge(const Appearance& other);

private:
    template <class T, class Base>
    static bool isKind(const Base& object)
    {
        return dynamic_cast<const T*>(&object) != nullptr;
    }
    static ns::Ref<Appearance> proxy(std::type_index viewClass, bool (*viewMatches)(const View&),
        std::optional<std::type_index> containerClass, bool (*containerMatches)(const ViewController&));

    std::map<BarMetrics, ns::Ref<Image>> m_backgroundImages;
};

} // namespace ui
