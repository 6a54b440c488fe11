/*
 * Implements the view tree. Geometry is kept as a centre, bounds and a transform; the frame is
 * derived from them and copied to the layer, and a change of bounds size calls resizeSubviews,
 * which applies the autoresizing masks. attach and removeFromSuperview send willMoveToSuperview,
 * willRemoveSubview, the window notifications and didMoveToSuperview in a fixed order. The file
 * also converts coordinates through the root, hit-tests from the front-most subview, runs the
 * layout and display passes over flags, attaches gesture recognizers and builds the view's
 * description.
 */
#include "uikit/View.h"

#include "uikit/Drawing.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/Layer.h"
#include "uikit/TapGestureRecognizer.h"
#include "uikit/ViewDescription.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <algorithm>

namespace ui {

namespace {

// The smallest rectangle holding the rectangle under the transform, about its centre.
Size transformedSize(Size size, const AffineTransform& t)
{
    // Bounding box of the transformed size; e.g. a quarter turn (a=0, b=1, c=-1, d=0) maps 100×50
    // to 50×100.
    return { std::fabs(t.a * size.width) + std::fabs(t.c * size.height), std::fabs(t.b * size.width) + std::fabs(t.d * size.height) };
}

} // namespace

View::View()
    : m_layer(ns::alloc<Layer>())
{
}

View::~View() = default;

ns::Ref<View> View::initWithFrame(const Rect& frame)
{
    setFrame(frame);
    return self<View>();
}

Rect View::frame() const
{
    Size size = transformedSize(m_bounds.size, m_transform);
    // The frame is the transformed bounds size centred on m_center; the transform's translation
    // does not move it.
    return Rect(m_center.x - size.width * 0.5, m_center.y - size.height * 0.5, size.width, size.height);
}

void View::setFrame(const Rect& frame)
{
    Size oldSize = m_bounds.size;
    m_center = { frame.midX(), frame.midY() };
    // With a non-identity transform only the centre moves, because the frame is derived from the
    // transformed bounds.
    if (m_transform.isIdentity())
        m_bounds.size = frame.size;
    // The layer's frame is kept in step with every geometry change.
    m_layer->frame = this->frame();
    // Subviews are resized only when the bounds size really changed.
    if (!(oldSize == m_bounds.size))
        resizeSubviews(oldSize);
}

void View::setBounds(const Rect& bounds)
{
    Size oldSize = m_bounds.size;
    m_bounds = bounds;
    m_layer->frame = frame();
    if (!(oldSize == m_bounds.size))
        resizeSubviews(oldSize);
}

void View::setCenter(Point center)
{
    m_center = center;
    m_layer->frame = frame();
}

void View::setTransform(const AffineTransform& transform)
{
    m_transform = transform;
    m_layer->transform = transform;
    m_layer->frame = frame();
}

void View::resizeSubviews(Size oldSize)
{
    setNeedsLayout();
    setNeedsDisplay();
    // A view that had no size before has no proportions to keep, so its subviews stay as they are.
    if (!autoresizesSubviews || oldSize == Size {})
        return;
    double dw = m_bounds.size.width - oldSize.width;
    double dh = m_bounds.size.height - oldSize.height;
    // Shares a change of the superview's size among the flexible parts of one axis, as the platform does.
    auto distribute = [](double delta, double lead, double extent, double trail, bool flexLead, bool flexExtent, bool flexTrail,
                          double& newLead, double& newExtent) {
        // Each flexible part takes the change in proportion to its own size, or an equal share
        // when they are all zero. E.g. growing by 30 with a flexible left margin of 10 and width
        // of 50: the margin gets 5 and the width 25.
        double flexible = (flexLead ? lead : 0) + (flexExtent ? extent : 0) + (flexTrail ? trail : 0);
        int parts = int(flexLead) + int(flexExtent) + int(flexTrail);
        newLead = lead;
        newExtent = extent;
        if (parts == 0)
            return;
        auto share = [&](bool flex, double part) {
            if (!flex)
                return 0.0;
            return flexible > 0 ? delta * part / flexible : delta / parts;
        };
        newLead = lead + share(flexLead, lead);
        // The trailing margin takes whatever is left, and the extent never goes below zero.
        newExtent = std::max(0.0, extent + share(flexExtent, extent));
    };
    for (const auto& subview : m_subviews) {
        std::uint32_t mask = subview->autoresizingMask;
        if (mask == Autoresizing::None)
            continue;
        Rect f = subview->frame();
        double x, width, y, height;
        distribute(dw, f.minX(), f.width(), oldSize.width - f.maxX(), mask & Autoresizing::FlexibleLeftMargin,
            mask & Autoresizing::FlexibleWidth, mask & Autoresizing::FlexibleRightMargin, x, width);
        distribute(dh, f.minY(), f.height(), oldSize.height - f.maxY(), mask & Autoresizing::FlexibleTopMargin,
            mask & Autoresizing::FlexibleHeight, mask & Autoresizing::FlexibleBottomMargin, y, height);
        subview->setFrame(Rect(x, y, width, height));
    }
}

void View::addSubview(const ns::Ref<View>& view)
{
    // SIZE_MAX appends, because attach clamps any index past the end.
    attach(view, SIZE_MAX);
}

void View::insertSubviewAtIndex(const ns::Ref<View>& view, std::size_t index)
{
    attach(view, index);
}

void View::insertSubviewBelowSubview(const ns::Ref<View>& view, const ns::Ref<View>& sibling)
{
    auto found = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    // An unknown sibling means the view is appended at the front.
    attach(view, found == m_subviews.end() ? SIZE_MAX : std::size_t(found - m_subviews.begin()));
}

void View::insertSubviewAboveSubview(const ns::Ref<View>& view, const ns::Ref<View>& sibling)
{
    auto found = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    // Above means one past the sibling's index; an unknown sibling appends.
    attach(view, found == m_subviews.end() ? SIZE_MAX : std::size_t(found - m_subviews.begin()) + 1);
}

void View::attach(const ns::Ref<View>& view, std::size_t index)
{
    // A null view, or the view itself, is ignored.
    if (!view || view.get() == this)
        return;
    ns::Ref<View> keep = view; // the view may be held only by its old superview
    auto me = self<View>();
    // Moving within the same superview only reorders the list and sends no notifications.
    if (view->superview() == me) {
        auto found = std::find(m_subviews.begin(), m_subviews.end(), view);
        std::size_t oldIndex = std::size_t(found - m_subviews.begin());
        m_subviews.erase(found);
        // Erasing the old entry moves later entries down one, so the target index is lowered to
        // land in the intended slot.
        if (index != SIZE_MAX && index > oldIndex)
            --index;
        m_subviews.insert(m_subviews.begin() + std::ptrdiff_t(std::min(index, m_subviews.size())), keep);
        return;
    }
    // Both windows are read before the move, because moveWindow compares them to decide whether to
    // notify.
    ns::Ref<Window> oldWindow = view->window();
    ns::Ref<Window> newWindow = window();
    view->willMoveToSuperview(me);
    if (auto old = view->superview()) {
        old->willRemoveSubview(view);
        auto& siblings = old->m_subviews;
        // Taken out of the old list before insertion, so the view is in only one superview's
        // subviews.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
    }
    m_subviews.insert(m_subviews.begin() + std::ptrdiff_t(std::min(index, m_subviews.size())), keep);
    view->m_superview = me;
    view->moveWindow(oldWindow, newWindow);
    view->didMoveToSuperview();
    didAddSubview(view);
}

void View::removeFromSuperview()
{
    auto parent = superview();
    if (!parent)
        return;
    auto me = self<View>();
    // Read before unlinking, since afterwards window() would find no root.
    ns::Ref<Window> oldWindow = window();
    willMoveToSuperview(nullptr);
    parent->willRemoveSubview(me);
    auto& siblings = parent->m_subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), me), siblings.end());
    m_superview.reset();
    moveWindow(oldWindow, nullptr);
    didMoveToSuperview();
}

void View::moveWindow(const ns::Ref<Window>& oldWindow, const ns::Ref<Window>& newWindow)
{
    // No notifications when the window stays the same, as when a view moves within one window.
    if (oldWindow == newWindow)
        return;
    willMoveToWindow(newWindow);
    // Iterates over a copy because the notifications may add or remove subviews.
    for (const auto& subview : std::vector<ns::Ref<View>>(m_subviews))
        subview->moveWindow(oldWindow, newWindow);
    didMoveToWindow();
}

void View::bringSubviewToFront(const ns::Ref<View>& view)
{
    auto found = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (found == m_subviews.end())
        return;
    m_subviews.erase(found);
    m_subviews.push_back(view);
}

void View::sendSubviewToBack(const ns::Ref<View>& view)
{
    auto found = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (found == m_subviews.end())
        return;
    m_subviews.erase(found);
    m_subviews.insert(m_subviews.begin(), view);
}

ns::Ref<View> View::viewWithTag(std::int64_t wanted)
{
    // Depth-first, this view first and then the subviews in order; the first match wins.
    if (tag == wanted)
        return self<View>();
    for (const auto& subview : m_subviews)
        if (auto found = subview->viewWithTag(wanted))
            return found;
    return nullptr;
}

bool View::isDescendantOfView(const ns::Ref<View>& view) const
{
    if (!view)
        return false;
    // A view counts as its own descendant.
    for (auto current = self<View>(); current; current = current->superview())
        if (current == view)
            return true;
    return false;
}

ns::Ref<Window> View::window() const
{
    ns::Ref<const View> current = self<View>();
    if (!current)
        return nullptr;
    while (auto parent = current->superview())
        current = parent;
    // The root comes back only if it is a Window; a detached tree gives null.
    return std::dynamic_pointer_cast<Window>(std::const_pointer_cast<View>(current));
}

Point View::convertPointToView(Point point, const ns::Ref<View>& view) const
{
    // Up to the root in window coordinates, then down into the other view.
    Point inRoot = point;
    for (auto current = self<View>(); current; current = current->superview()) {
        Rect f = current->frame();
        Rect b = current->bounds();
        // The root's own frame is not applied, so root coordinates are window coordinates.
        if (!current->superview())
            break;
        // Each level adds the view's frame origin and takes off its bounds origin.
        inRoot = { inRoot.x - b.origin.x + f.origin.x, inRoot.y - b.origin.y + f.origin.y };
    }
    if (!view)
        return inRoot;
    Point rootOfOther { 0, 0 };
    // The other view's origin in root coordinates is subtracted; e.g. (10, 10) in the root, with
    // the other view's origin at (4, 6), becomes (6, 4).
    rootOfOther = view->convertPointToView(rootOfOther, nullptr);
    return { inRoot.x - rootOfOther.x, inRoot.y - rootOfOther.y };
}

Point View::convertPointFromView(Point point, const ns::Ref<View>& view) const
{
    // Null means the point is already in window coordinates.
    Point inRoot = view ? view->convertPointToView(point, nullptr) : point;
    Point origin = convertPointToView({ 0, 0 }, nullptr);
    return { inRoot.x - origin.x, inRoot.y - origin.y };
}

Rect View::convertRectToView(const Rect& rect, const ns::Ref<View>& view) const
{
    // Only the origin is converted; the size is kept.
    return Rect(convertPointToView(rect.origin, view), rect.size);
}

Rect View::convertRectFromView(const Rect& rect, const ns::Ref<View>& view) const
{
    return Rect(convertPointFromView(rect.origin, view), rect.size);
}

bool View::pointInside(Point point) const
{
    return m_bounds.contains(point);
}

ns::Ref<View> View::hitTest(Point point)
{
    // Hidden, non-interactive or nearly transparent views, and points outside the bounds, are
    // never hit, and neither are their subviews.
    if (m_hidden || !userInteractionEnabled || m_alpha <= 0.01 || !pointInside(point))
        return nullptr;
    // Front-most subview first, since later subviews are drawn on top.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const auto& subview = *it;
        Rect f = subview->frame();
        Rect b = subview->bounds();
        // Moves the point from this view's bounds into the subview's bounds coordinates.
        Point inSubview { point.x - f.origin.x + b.origin.x, point.y - f.origin.y + b.origin.y };
        const AffineTransform& t = subview->m_transform;
        const double determinant = t.a * t.d - t.b * t.c;
        // A singular transform cannot be inverted, so such a view keeps the plain conversion.
        if (!t.isIdentity() && determinant != 0) {
            // A turned or scaled view: back through its transform, about its centre, into its bounds.
            const double dx = point.x - subview->m_center.x - t.tx;
            const double dy = point.y - subview->m_center.y - t.ty;
            // Applies the inverse of the 2×2 part to the offset from the centre, then shifts the
            // result to the middle of the bounds.
            inSubview = { (t.d * dx - t.c * dy) / determinant + b.midX(), (-t.b * dx + t.a * dy) / determinant + b.midY() };
        }
        if (auto hit = subview->hitTest(inSubview))
            return hit;
    }
    // No subview took the point, so this view is the hit.
    return self<View>();
}

void View::layoutIfNeeded()
{
    if (m_needsLayout) {
        // Cleared before layoutSubviews, so a layout that marks the view again runs on the next
        // pass instead of looping.
        m_needsLayout = false;
        // A controller's view tells its controller around its own layout.
        const auto controller = viewController();
        if (controller)
            controller->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller)
            controller->viewDidLayoutSubviews();
    }
    // Subviews are laid out after this view, so they see the frames its layoutSubviews set; the
    // copy allows layout to change the list.
    for (const auto& subview : std::vector<ns::Ref<View>>(m_subviews))
        subview->layoutIfNeeded();
}

void View::sizeToFit()
{
    // The origin stays and the size comes from sizeThatFits given the current size.
    Size fitting = sizeThatFits(m_bounds.size);
    Rect f = frame();
    setFrame(Rect(f.origin, fitting));
}

void View::displayIfNeeded()
{
    if (m_needsDisplay) {
        m_needsDisplay = false;
        // drawRect draws into a context the size of the bounds, and that context's records become
        // drawingRecords.
        GraphicsContext context(m_bounds.size);
        drawRect(Rect(Point {}, m_bounds.size));
        m_records = std::make_unique<std::vector<DrawingRecord>>(context.takeRecords());
    }
    for (const auto& subview : std::vector<ns::Ref<View>>(m_subviews))
        subview->displayIfNeeded();
}

const std::vector<DrawingRecord>& View::drawingRecords() const
{
    // One shared empty list for views that have never displayed.
    static const std::vector<DrawingRecord> none;
    return m_records ? *m_records : none;
}

void View::addGestureRecognizer(const ns::Ref<GestureRecognizer>& recognizer)
{
    // A null recognizer, or one already attached here, is ignored.
    if (!recognizer || std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) != m_gestureRecognizers.end())
        return;
    // A recognizer belongs to one view at a time, so it leaves its previous view first.
    if (auto previous = recognizer->view())
        previous->removeGestureRecognizer(recognizer);
    m_gestureRecognizers.push_back(recognizer);
    recognizer->setView(self<View>());
}

void View::removeGestureRecognizer(const ns::Ref<GestureRecognizer>& recognizer)
{
    auto found = std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer);
    if (found == m_gestureRecognizers.end())
        return;
    m_gestureRecognizers.erase(found);
    recognizer->setView(nullptr);
}

ns::Ref<Responder> View::nextResponder() const
{
    // A view controller's view passes events to its controller before its superview.
    if (auto controller = viewController())
        return controller;
    return superview();
}

bool View::isVisibleOnScreen() const
{
    ns::Ref<const View> current = self<View>();
    for (auto v = current; v; v = v->superview())
        if (v->m_hidden || v->m_alpha <= 0.01)
            return false;
    auto root = window();
    if (!root)
        return false;
    Rect inWindow = convertRectToView(Rect(Point {}, m_bounds.size), nullptr);
    // An empty view counts as visible when its origin lies inside the window.
    if (m_bounds.size.width == 0 || m_bounds.size.height == 0)
        return root->bounds().contains(inWindow.origin);
    return inWindow.intersects(root->bounds());
}

ViewDescription View::describe() const
{
    ViewDescription description;
    description.frame = frame();
    description.bounds = m_bounds;
    description.backgroundColor = m_backgroundColor;
    description.alpha = m_alpha;
    description.hidden = m_hidden;
    // The layer's mask is the same clipping as the view's own.
    description.clipsToBounds = clipsToBounds || (m_layer && m_layer->masksToBounds);
    description.userInteractionEnabled = userInteractionEnabled;
    description.slide = slideAction();
    for (const auto& record : drawingRecords())
        description.drawings.push_back(drawingOfRecord(record));
    // Only an enabled tap recognizer makes the view a tap area.
    bool tapRecognizer = std::any_of(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), [](const auto& recognizer) {
        return recognizer->enabled && std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
    });
    if (tapRecognizer) {
        description.children = ChildrenReading::GroupWhenTappable;
        description.tap = fingerTap(*this);
        description.groupPlaceholder = "(tap area)";
    }
    return description;
}

} // namespace ui
