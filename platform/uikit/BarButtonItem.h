#pragma once
// An item of a navigation bar or toolbar: a system item, a title or an image with a style, or a custom
// view; a width (fixed spaces use it; a negative width pulls the next item towards the bar's edge) and the
// target/action a tap sends with the item as sender. A custom view that is a control gets the tap itself.
// Main thread only.

#include "uikit/Action.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

class Image;
class View;

// The platform's system item values.
enum class BarButtonSystemItem : std::int64_t {
    Done = 0,
    Cancel = 1,
    Edit = 2,
    Save = 3,
    Add = 4,
    FlexibleSpace = 5,
    FixedSpace = 6,
    Compose = 7,
    Reply = 8,
    Action = 9,
    Organize = 10,
    Bookmarks = 11,
    Search = 12,
    Refresh = 13,
    Stop = 14,
    Camera = 15,
    Trash = 16,
    Play = 17,
    Pause = 18,
    Rewind = 19,
    FastForward = 20,
};
// The platform's item styles.
enum class BarButtonItemStyle : std::int64_t { Plain = 0, Bordered = 1, Done = 2 };

class BarButtonItem : public ns::Object {
public:
    ns::Ref<BarButtonItem> initWithBarButtonSystemItem(BarButtonSystemItem item, const Action& action);
    ns::Ref<BarButtonItem> initWithTitle(const std::string& title, BarButtonItemStyle style, const Action& action);
    ns::Ref<BarButtonItem> initWithImage(const ns::Ref<Image>& image, BarButtonItemStyle style, const Action& action);
    ns::Ref<BarButtonItem> initWithCustomView(const ns::Ref<View>& view);

    // A fixed space of the width, the helper the bar layouts use.
    static ns::Ref<BarButtonItem> fixedSpace(double width);

    bool isSystemItem() const { return m_systemItem.has_value(); }
    BarButtonSystemItem systemItem() const { return m_systemItem.value_or(BarButtonSystemItem::Done); }
    std::string title;
    ns::Ref<Image> image;
    BarButtonItemStyle style = BarButtonItemStyle::Plain;
    double width = 0;
    bool enabled = true;
    std::int64_t tag = 0;
    ns::Ref<View> customView;
    Action action;

    // What a tap does: the custom control's touch-up-inside actions, else the item's action.
    void tap();

private:
    std::optional<BarButtonSystemItem> m_systemItem;
};

} // namespace ui
