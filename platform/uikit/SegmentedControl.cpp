/*
 * Keeps an ordered list of segments, each with a title or an image, an enabled flag and a width,
 * along with the index of the selected segment or kNoSegment. Insertions and removals shift the
 * selection so it stays on the same segment, or clear it when that segment goes. Setters ignore
 * out-of-range indexes and getters answer empty or zero for them. A finished touch inside the
 * control is hit-tested against segment widths, then selects the segment and sends ValueChanged.
 * describe lists each segment as a tappable element with its drawings.
 */
#include "uikit/SegmentedControl.h"

#include "foundation/Format.h"
#include "uikit/Image.h"
#include "uikit/Touch.h"
#include "uikit/ViewDescription.h"

#include <algorithm>

namespace ui {

ns::Ref<View> SegmentedControl::initWithFrame(const Rect& frame)
{
    Control::initWithFrame(frame);
    // Not opaque, so the parts each segment leaves unpainted show what lies behind.
    opaque = false;
    return self<View>();
}

ns::Ref<SegmentedControl> SegmentedControl::initWithItems(const std::vector<std::string>& titles)
{
    // The frame is 44 high with zero width, for the caller to size.
    initWithFrame(Rect(0, 0, 0, 44));
    for (const std::string& title : titles)
        insertSegment(Segment { title, nullptr, true, 0 }, m_segments.size());
    return self<SegmentedControl>();
}

void SegmentedControl::insertSegment(Segment segment, std::size_t index)
{
    // An index past the end appends.
    index = std::min(index, m_segments.size());
    m_segments.insert(m_segments.begin() + static_cast<std::ptrdiff_t>(index), std::move(segment));
    // With segment 2 selected, inserting at 1 moves the selection to 3. Inserting at 3 leaves it
    // at 2.
    if (m_selected != kNoSegment && static_cast<std::size_t>(m_selected) >= index)
        ++m_selected;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, std::size_t index, bool animated)
{
    insertSegment(Segment { title, nullptr, true, 0 }, index);
}

void SegmentedControl::insertSegmentWithImage(const ns::Ref<Image>& image, std::size_t index, bool animated)
{
    insertSegment(Segment { std::nullopt, image, true, 0 }, index);
}

void SegmentedControl::removeSegmentAtIndex(std::size_t index, bool animated)
{
    if (index >= m_segments.size())
        return;
    m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(index));
    // Removing the selected segment clears the selection. Removing an earlier one shifts it down:
    // with 3 selected, removing 1 leaves 2.
    if (m_selected == static_cast<std::int64_t>(index))
        m_selected = kNoSegment;
    else if (m_selected > static_cast<std::int64_t>(index))
        --m_selected;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments()
{
    m_segments.clear();
    m_selected = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitle(const std::string& title, std::size_t segment)
{
    if (segment < m_segments.size()) {
        m_segments[segment].title = title;
        // A segment holds a title or an image: setting one clears the other.
        m_segments[segment].image = nullptr;
    }
}

std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(std::size_t segment) const
{
    return segment < m_segments.size() ? m_segments[segment].title : std::nullopt;
}

void SegmentedControl::setImage(const ns::Ref<Image>& image, std::size_t segment)
{
    if (segment < m_segments.size()) {
        m_segments[segment].image = image;
        m_segments[segment].title.reset();
    }
}

ns::Ref<Image> SegmentedControl::imageForSegmentAtIndex(std::size_t segment) const
{
    return segment < m_segments.size() ? m_segments[segment].image : nullptr;
}

void SegmentedControl::setEnabled(bool enabled, std::size_t segment)
{
    if (segment < m_segments.size())
        m_segments[segment].enabled = enabled;
}

bool SegmentedControl::isEnabledForSegmentAtIndex(std::size_t segment) const
{
    return segment < m_segments.size() && m_segments[segment].enabled;
}

void SegmentedControl::setWidth(double width, std::size_t segment)
{
    if (segment < m_segments.size())
        m_segments[segment].width = std::max(0.0, width);
}

double SegmentedControl::widthForSegmentAtIndex(std::size_t segment) const
{
    return segment < m_segments.size() ? m_segments[segment].width : 0;
}

void SegmentedControl::setSelectedSegmentIndex(std::int64_t index)
{
    // A negative or out-of-range index clears the selection. No action is sent either way.
    m_selected = index >= 0 && static_cast<std::size_t>(index) < m_segments.size() ? index : kNoSegment;
    setNeedsDisplay();
}

std::int64_t SegmentedControl::segmentAtPoint(Point point) const
{
    if (m_segments.empty() || !bounds().contains(point))
        return kNoSegment;
    // Segments without a width of their own share what the others leave.
    double fixed = 0;
    std::size_t shared = 0;
    for (const Segment& segment : m_segments) {
        fixed += segment.width;
        shared += segment.width > 0 ? 0 : 1;
    }
    // With width 300 and widths [0, 100, 0], fixed is 100 and two segments share 100 each. The
    // boundaries fall at 100, 200 and 300, so x = 150 hits segment 1. When fixed widths exceed the
    // bounds, shared segments get 0.
    const double share = shared ? std::max(0.0, bounds().width() - fixed) / static_cast<double>(shared) : 0;
    double x = bounds().minX();
    for (std::size_t index = 0; index < m_segments.size(); ++index) {
        x += m_segments[index].width > 0 ? m_segments[index].width : share;
        if (point.x < x)
            return static_cast<std::int64_t>(index);
    }
    // Reached when the point lies past the last boundary, which happens when only fixed widths are
    // set and they end short of the bounds.
    return kNoSegment;
}

void SegmentedControl::endTrackingWithTouch(const ns::Ref<Touch>& touch)
{
    // A touch lifted outside the control changes nothing.
    if (!isTouchInside())
        return;
    const std::int64_t segment = segmentAtPoint(touch->locationInView(self<View>()));
    if (segment == kNoSegment || !m_segments[static_cast<std::size_t>(segment)].enabled)
        return;
    // A momentary control clears its selection after each tap and sends ValueChanged every time.
    // Otherwise the action goes only when the selection changes.
    const bool changed = momentary || segment != m_selected;
    m_selected = momentary ? kNoSegment : segment;
    setNeedsDisplay();
    if (changed)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::string SegmentedControl::description() const
{
    std::string titles;
    for (const Segment& segment : m_segments)
        titles += (titles.empty() ? "" : "|") + segment.title.value_or("");
    return ns::format("SegmentedControl [%@] selected %ld", titles, static_cast<long>(m_selected));
}

ViewDescription SegmentedControl::describe() const
{
    ViewDescription description = View::describe();
    description.role = ViewRole::SegmentedControl;
    description.readOwnElementsOnly();
    const Rect area = bounds();
    const std::size_t count = m_segments.size();
    // The description gives every segment an equal share of the width.
    const double width = count ? area.width() / static_cast<double>(count) : 0;
    const Color tint = tintColor.value_or(Color(0, 0.48, 1));
    // The shape over the whole area is drawn only when there is at least one segment.
    if (count)
        description.drawings.push_back(ShapeDrawing { area, tint, 4, 1 });
    for (std::size_t i = 0; i < count; ++i) {
        const Segment& segment = m_segments[i];
        const Rect part(area.minX() + width * static_cast<double>(i), area.minY(), width, area.height());
        std::string text = segment.title.value_or("");
        if (text.empty())
            text = imageNameOf(segment.image);
        // The label falls back from the title to the image's name, then to a 1-based "segment N".
        if (text.empty())
            text = "segment " + std::to_string(i + 1);
        const bool selected = static_cast<std::int64_t>(i) == m_selected;
        // A segment can be tapped only when both the control and that segment are enabled. The tap
        // lands at the part's centre.
        const bool tappable = isEnabled() && segment.enabled;
        description.elements.push_back(ViewElement { .kind = ViewElement::Kind::Control,
            .frame = part,
            .text = text,
            .mark = selected ? " *" : "",
            .tap = tappable ? fingerTap(*this, Point { part.midX(), part.midY() }) : nullptr });
        // The selected part is filled with the tint. Each other part after the first gets a
        // 1-point divider at its left edge.
        if (selected)
            description.drawings.push_back(ShapeDrawing { part, tint });
        else if (i > 0)
            description.drawings.push_back(ShapeDrawing { Rect(part.minX(), part.minY(), 1, part.height()), tint });
        if (segment.title && !segment.title->empty()) {
            TextDrawing title;
            title.frame = part.insetBy(4, 0);
            title.text = *segment.title;
            title.fontSize = 13;
            title.bold = true;
            // Titles are white on the selected fill and tinted elsewhere.
            title.color = selected ? Color::whiteColor() : tint;
            title.alignment = TextAlignment::Center;
            description.drawings.push_back(std::move(title));
        } else if (segment.image) {
            const Size size = segment.image->size();
            // The image is centred in its part at its own size.
            description.drawings.push_back(PictureDrawing { Rect(part.midX() - size.width / 2, part.midY() - size.height / 2, size.width, size.height), segment.image });
        }
    }
    return description;
}

} // namespace ui
