#pragma once
// What a person sees of a view and what they can do with it, as the view itself tells it
// (View::describe()). The console reads the screen and paints its picture from these descriptions alone,
// so that a new kind of view needs no change there: the view's own file says how it shows.
//
// A description has two sides, both in the view's own bounds' coordinates:
// - what the view paints itself, over its background colour and under its subviews (`drawings`: shapes,
//   texts, pictures), for the picture of the screen;
// - what a person reads on it and may touch (`elements`, `textEntries`, `scroll`), for the console's text
//   and commands. An element's frame says where it is read: the console reads the screen top to bottom,
//   then left to right, and elements whose middle lies within the first one's height share its line. Most
//   elements stand where the view is (its bounds); a view with several parts gives each part its place, or
//   a place in reading order where its look and its reading differ (a bar reads its items in their order).
// It also says how the subviews are read (`children`). The base View describes its geometry, background
// colour, alpha, hidden and clipping state, what its last display recorded, and a tap recogniser (its
// subviews then read as one tappable piece).
//
// A view that is in no window (an alert, a sheet) describes itself in the screen's coordinates.
// Actions in a description hold the view weakly: one run after the view has gone does nothing.
// Main thread only.

#include "foundation/Object.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"
#include "uikit/TextMetrics.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ui {

class Image;
class View;

// What a view is to a person.
enum class ViewRole {
    View,
    Label,
    Button,
    Picture,
    TextField,
    TextView,
    SearchBar,
    Switch,
    Slider,
    SegmentedControl,
    PageControl,
    ProgressBar,
    ActivityIndicator,
    WebPage,
    TabBar,
    Toolbar,
    NavigationBar,
    ScrollView,
    Table,
    TableRow,
    Launcher,
    Alert,
    ActionSheet,
    ShareSheet,
    StatusMessage,
};

// A rectangle the view paints: filled, or its outline when lineWidth is above 0 (the line inside the
// rectangle).
struct ShapeDrawing {
    Rect frame {};
    Color color {};
    double cornerRadius = 0;
    double lineWidth = 0;
};

// Text the view paints, laid out in the frame's width: one line centred in the frame's height, more from
// its top; at most maxLines lines (0: as many as fit).
struct TextDrawing {
    Rect frame {};
    std::string text {};
    double fontSize = 17;
    Color color = Color::blackColor();
    TextAlignment alignment = TextAlignment::Left;
    bool bold = false;
    int maxLines = 1;
};

// An image the view shows, scaled into the frame.
struct PictureDrawing {
    Rect frame {};
    ns::Ref<Image> image {};
    // When set, only this part of the frame shows (a picture cut, not squeezed).
    std::optional<Rect> clip {};
};

using Drawing = std::variant<ShapeDrawing, TextDrawing, PictureDrawing>;

// One thing a person reads on the view, and what a tap on it does.
struct ViewElement {
    enum class Kind {
        Text,    // read; a tap when it has one (a picture with a tap recogniser, a bar item, a launcher item)
        Control, // a control's part (a button, switch, field, segment): what may stand over a hidden tab bar
        Tab,     // an item of a tab bar
        Title,   // a bar's title, read as « title »; nothing when empty
        Back,    // a navigation bar's back button (the console reads it, and the prompt, in its header only,
                 // where `back` pops the navigation stack)
        Prompt,  // a navigation bar's prompt line, above the bar's line
    };

    // Where the element is read when only part of the view shows (the rest cut off by a view that clips,
    // or by the window's edge).
    enum class Placement {
        Spread,   // over the part that shows, in proportion (the whole view, its parts side by side)
        Anchored, // at the same distance from the top left corner of the part that shows (a grid's places)
        Fixed,    // where it stands, whatever shows (an item laid out on a bar, a part's own subview)
    };

    Kind kind = Kind::Text;
    // Where it is read, in the view's bounds' coordinates (see above).
    Rect frame {};
    Placement placement = Placement::Spread;
    // What it reads as, which `tap TEXT` matches.
    std::string text {};
    // What it reads as while it cannot be tapped (no tap, or the view takes no touches): `text` when unset;
    // empty when it is then not read at all.
    std::optional<std::string> inertText {};
    // When set, the element reads as the texts of this view, in reading order, whenever they are not empty
    // (a bar item's custom view, a title view); `text` is the fallback.
    ns::Ref<View> textFrom {};
    // Read after the text, not matched by `tap TEXT`: a badge " (3)", the selection mark " *".
    std::string mark {};
    // The tap as a person's finger makes it; null when the element cannot be tapped (disabled).
    std::function<void()> tap {};
    // Where a finger touches it, in the view's bounds' coordinates, when that is not where it is read (a
    // bar's items, read in their order on one line); unset: where it is read. The console looks there for
    // what a finger would reach.
    std::optional<Rect> touchFrame {};
};

// A text input shown (a text field, a search bar): what the keyboard reaches.
struct TextEntry {
    bool isFirstResponder = false;
    // Types the text at the end of what the input holds, one character at a time as a keyboard does, so
    // that its delegate sees every change.
    std::function<void(const std::string& text)> type {};
    // The keyboard's return (search) key.
    std::function<void()> pressReturn {};
};

// Which way a person drags a scroll view's content into view: Down shows what is below.
enum class ScrollDirection { Down, Up, Left, Right };

// How the subviews are read.
enum class ChildrenReading {
    Walk,              // each on its own
    Group,             // together as one piece with the view's tap (a table row), its controls after it
    GroupWhenTappable, // as Group while the view can be tapped; else each on its own (a view with a tap recogniser)
    Skip,              // not read: the view's own elements tell what they show
};

struct ViewDescription {
    ViewRole role = ViewRole::View;

    // The base view: where it is (the frame in its superview, the bounds it draws in) and how it shows.
    Rect frame {};
    Rect bounds {};
    std::optional<Color> backgroundColor {};
    double alpha = 1;
    bool hidden = false;
    // Whether the subviews are cut to the bounds (scroll views always are).
    bool clipsToBounds = false;
    // Whether the view and its subviews take touches.
    bool userInteractionEnabled = true;

    std::vector<Drawing> drawings {};
    std::vector<ViewElement> elements {};
    std::vector<TextEntry> textEntries {};

    // Drags the content one page in the direction, with the calls a finger makes; null when the view
    // does not scroll.
    std::function<void(ScrollDirection)> scroll {};
    // Whether the content is wider than the view, so that a drag sideways moves it; and whether it is
    // taller than the view (or bounces up and down whatever its height), so that a drag up or down moves it.
    bool scrollsSideways = false;
    bool scrollsVertically = false;

    // A slider's value moved to the given one as a finger drags its thumb there (the control events follow
    // from the touch); null for what has no value to slide, or while it takes no touches. Every element of
    // the view takes it.
    std::function<void(double value)> slide {};
    // A finger's swipe across the view (a table row's swipe, which shows its delete button when its table
    // lets it be deleted); null when the view does not take a swipe.
    std::function<void()> swipe {};

    ChildrenReading children = ChildrenReading::Walk;
    // For a group: what the tap on the whole does, and what the group reads as when nothing in it does.
    std::function<void()> tap {};
    std::string groupPlaceholder {};

    // An overlay stands in front of the screen (alerts, sheets) or over the status bar, whatever view tree
    // it is in; the console reads it after the screen, starting with its heading ("alert: 确认").
    bool overlay = false;
    std::string heading {};

    // Says that the elements tell all the view shows (every control and kind of view that reads as its own
    // elements): the subviews are not read, and a tap recogniser does not make the view a group.
    void readOwnElementsOnly()
    {
        children = ChildrenReading::Skip;
        tap = nullptr;
        groupPlaceholder.clear();
    }
};

class Font;
struct DrawingRecord;

// What a display (or an image context) recorded, as the picture paints it: a text record is one line of
// the record's height.
Drawing drawingOfRecord(const DrawingRecord& record);

// Text on one line: line breaks and tabs become spaces, and the ends are trimmed.
std::string oneLineText(std::string_view text);
// The name an image was found under; empty for none.
std::string imageNameOf(const ns::Ref<Image>& image);

// Lines of text one under another, each a line of the font high, the first at the top of `area`, across
// its width.
void addTextLines(std::vector<Drawing>& drawings, const std::vector<std::string>& lines, const Rect& area, const Font& font,
    const Color& color, TextAlignment alignment);

// A tap as a finger makes it: a touch that begins and ends at the point (in the view's bounds'
// coordinates), or at the middle of the bounds when none is given.
std::function<void()> fingerTap(const View& view, std::optional<Point> point = std::nullopt);

// The keyboard's side of a text entry for an input with insertText(text): one character at a time.
template <class Input>
std::function<void(const std::string&)> keyboardTyping(const Input& input);

// The characters of a text, one code point each (invalid bytes made valid first).
std::vector<std::string> textCharacters(const std::string& text);

// The view as a weak reference from inside a const member (descriptions are made by const members, their
// actions act on the view).
template <class V>
ns::Weak<V> weakView(const V& view)
{
    return std::const_pointer_cast<V>(view.template self<const V>());
}

template <class Input>
std::function<void(const std::string&)> keyboardTyping(const Input& input)
{
    return [weak = weakView(input)](const std::string& typed) {
        for (const auto& character : textCharacters(typed)) {
            auto strong = weak.lock();
            if (!strong)
                return;
            strong->insertText(character);
        }
    };
}

} // namespace ui
