#pragma once
// A headless view: a rectangle in its superview's coordinates with its own bounds, a layer of drawing
// properties, and subviews in order (front last). The superview is not retained; a view retains its
// subviews. Geometry follows the platform: the frame is the bounds' size placed at the centre under an
// identity transform; the bounds' origin is what a scroll view scrolls. A change of size lays out the
// subviews by their autoresizing masks and asks for layoutSubviews at the next layout pass.
//
// Drawing is recorded: displayIfNeeded() calls drawRect() with a recording context current, and the
// records stay on the view for tests and the console.
//
// Main thread only.

#include "uikit/Color.h"
#include "uikit/Geometry.h"
#include "uikit/Responder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Layer;
class Window;
class ViewController;
struct DrawingRecord;
class GestureRecognizer;
struct ViewDescription;

enum class ContentMode : std::int64_t {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// The platform's autoresizing mask bits.
namespace Autoresizing {
constexpr std::uint32_t None = 0;
constexpr std::uint32_t FlexibleLeftMargin = 1 << 0;
constexpr std::uint32_t FlexibleWidth = 1 << 1;
constexpr std::uint32_t FlexibleRightMargin = 1 << 2;
constexpr std::uint32_t FlexibleTopMargin = 1 << 3;
constexpr std::uint32_t FlexibleHeight = 1 << 4;
constexpr std::uint32_t FlexibleBottomMargin = 1 << 5;
}

class View : public Responder {
public:
    View();
    ~View() override;

    // The designated initialiser: frame and bounds from the rectangle. Subclasses override it for their
    // set-up and call this first.
    virtual ns::Ref<View> initWithFrame(const Rect& frame);
    ns::Ref<View> init() { return initWithFrame(Rect()); }

    // Geometry.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return m_bounds; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return m_center; }
    void setCenter(Point center);
    AffineTransform transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform);
    std::uint32_t autoresizingMask = Autoresizing::None;
    bool autoresizesSubviews = true;

    // Look.
    std::int64_t tag = 0;
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha) { m_alpha = alpha; }
    const std::optional<Color>& backgroundColor() const { return m_backgroundColor; }
    virtual void setBackgroundColor(std::optional<Color> color) { m_backgroundColor = std::move(color); }
    bool opaque = true;
    bool clipsToBounds = false;
    ContentMode contentMode = ContentMode::ScaleToFill;
    bool userInteractionEnabled = true;
    bool multipleTouchEnabled = false;
    // What a person is told the view shows, in place of what it would read as: a picture reads as it in place
    // of its name (an empty text reads as nothing: a decoration), a button in place of its title.
    std::optional<std::string> accessibilityLabel;
    const ns::Ref<Layer>& layer() const { return m_layer; }

    // The tree.
    ns::Ref<View> superview() const { return m_superview.lock(); }
    const std::vector<ns::Ref<View>>& subviews() const { return m_subviews; }
    void addSubview(const ns::Ref<View>& view);
    void insertSubviewAtIndex(const ns::Ref<View>& view, std::size_t index);
    void insertSubviewBelowSubview(const ns::Ref<View>& view, const ns::Ref<View>& sibling);
    void insertSubviewAboveSubview(const ns::Ref<View>& view, const ns::Ref<View>& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const ns::Ref<View>& view);
    void sendSubviewToBack(const ns::Ref<View>& view);
    // This view or the first descendant (depth first, in subview order) with the tag.
    ns::Ref<View> viewWithTag(std::int64_t tag);
    bool isDescendantOfView(const ns::Ref<View>& view) const;
    // The window at the root of the tree, if any.
    ns::Ref<Window> window() const;

    // Hooks around tree changes.
    virtual void willMoveToSuperview(const ns::Ref<View>& newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const ns::Ref<Window>& newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const ns::Ref<View>& subview) {}
    virtual void willRemoveSubview(const ns::Ref<View>& subview) {}

    // Coordinates. A null view means the window.
    Point convertPointToView(Point point, const ns::Ref<View>& view) const;
    Point convertPointFromView(Point point, const ns::Ref<View>& view) const;
    Rect convertRectToView(const Rect& rect, const ns::Ref<View>& view) const;
    Rect convertRectFromView(const Rect& rect, const ns::Ref<View>& view) const;
    // The front-most visible, interaction-enabled descendant (or this view) containing the point, given in
    // this view's coordinates; null when the point is outside. A subview with a transform is entered through
    // it (about its centre), as a finger finds a turned view where it shows.
    virtual ns::Ref<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Layout.
    void setNeedsLayout() { m_needsLayout = true; }
    bool needsLayout() const { return m_needsLayout; }
    // Runs layoutSubviews here and below where it was asked for (a controller's view between its controller's
    // viewWillLayoutSubviews and viewDidLayoutSubviews).
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { return bounds().size; }
    void sizeToFit();

    // Drawing.
    void setNeedsDisplay() { m_needsDisplay = true; }
    bool needsDisplay() const { return m_needsDisplay; }
    // Records drawRect() when display was asked for.
    void displayIfNeeded();
    virtual void drawRect(const Rect& rect) {}
    const std::vector<DrawingRecord>& drawingRecords() const;

    // Gesture recognisers, in the order added.
    void addGestureRecognizer(const ns::Ref<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const ns::Ref<GestureRecognizer>& recognizer);
    const std::vector<ns::Ref<GestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }

    // The controller whose view this is (set by the controller; not retained).
    ns::Ref<ViewController> viewController() const { return m_viewController.lock(); }
    void setViewController(const ns::Ref<ViewController>& controller) { m_viewController = controller; }
    // A view's next responder is its controller when it has one, else its superview.
    ns::Ref<Responder> nextResponder() const override;

    // Whether the view and all its ancestors are shown (not hidden, alpha above 0.01) and it lies at least
    // partly inside the window's bounds; what the console treats as visible.
    bool isVisibleOnScreen() const;

    // What a person sees of the view and can do with it (uikit/ViewDescription.h), which the console reads
    // and paints: each kind of view overrides it in its own file. This base describes the geometry, the
    // background colour, alpha, hidden and clipping state, what the last display recorded, and a tap
    // recogniser (the subviews then read as one tappable piece).
    virtual ViewDescription describe() const;

protected:
    // What a finger dragging the view's value to a given one does (a slider's thumb); null for a view
    // without such a value. View::describe() puts it in the description, so that a view that describes
    // itself from the base's description keeps it.
    virtual std::function<void(double value)> slideAction() const { return nullptr; }

private:
    void moveWindow(const ns::Ref<Window>& oldWindow, const ns::Ref<Window>& newWindow);
    void resizeSubviews(Size oldSize);
    void attach(const ns::Ref<View>& view, std::size_t index);

    Rect m_bounds;
    Point m_center;
    AffineTransform m_transform;
    bool m_hidden = false;
    double m_alpha = 1.0;
    std::optional<Color> m_backgroundColor;
    ns::Ref<Layer> m_layer;
    ns::Weak<View> m_superview;
    std::vector<ns::Ref<View>> m_subviews;
    bool m_needsLayout = true;
    bool m_needsDisplay = true;
    std::unique_ptr<std::vector<DrawingRecord>> m_records; // made on first display
    std::vector<ns::Ref<GestureRecognizer>> m_gestureRecognizers;
    ns::Weak<ViewController> m_viewController;
};

} // namespace ui
