#pragma once
// A row of segments, each with a title or an image, one of them selected (or none: -1). Setting the
// selected index sends nothing; a tap on an enabled segment selects it and sends value-changed (a
// momentary control sends it and keeps no selection). Segments share the width equally unless a segment
// has a width of its own. Main thread only.

#include "uikit/Control.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

enum class SegmentedControlStyle : std::int64_t { Plain = 0, Bordered = 1, Bar = 2, Bezeled = 3 };

class SegmentedControl : public Control {
public:
    static constexpr std::int64_t kNoSegment = -1;

    ns::Ref<View> initWithFrame(const Rect& frame) override;
    // One segment per title, 44 points high.
    ns::Ref<SegmentedControl> initWithItems(const std::vector<std::string>& titles);

    std::size_t numberOfSegments() const { return m_segments.size(); }
    // Indexes past the end insert at the end.
    void insertSegmentWithTitle(const std::string& title, std::size_t index, bool animated = false);
    void insertSegmentWithImage(const ns::Ref<Image>& image, std::size_t index, bool animated = false);
    void removeSegmentAtIndex(std::size_t index, bool animated = false);
    void removeAllSegments();
    // Per segment; nothing happens (or nothing is answered) for an index past the end.
    void setTitle(const std::string& title, std::size_t segment);
    std::optional<std::string> titleForSegmentAtIndex(std::size_t segment) const;
    void setImage(const ns::Ref<Image>& image, std::size_t segment);
    ns::Ref<Image> imageForSegmentAtIndex(std::size_t segment) const;
    using Control::setEnabled;
    void setEnabled(bool enabled, std::size_t segment);
    bool isEnabledForSegmentAtIndex(std::size_t segment) const;
    // 0 means an equal share.
    void setWidth(double width, std::size_t segment);
    double widthForSegmentAtIndex(std::size_t segment) const;

    std::int64_t selectedSegmentIndex() const { return m_selected; }
    // An index outside the segments selects none.
    void setSelectedSegmentIndex(std::int64_t index);
    bool momentary = false;
    SegmentedControlStyle segmentedControlStyle = SegmentedControlStyle::Plain;
    std::optional<Color> tintColor;

    // The segment under the point (in the bounds); kNoSegment when none.
    std::int64_t segmentAtPoint(Point point) const;
    void endTrackingWithTouch(const ns::Ref<Touch>& touch) override;
    std::string description() const override;
    // Reads as its segments side by side (the title, else the image's name, else "segment N"; " *" on the
    // selected one), a finger tap on an enabled segment's part selecting it; paints the segments.
    ViewDescription describe() const override;

private:
    struct Segment {
        std::optional<std::string> title;
        ns::Ref<Image> image;
        bool enabled = true;
        double width = 0;
    };
    void insertSegment(Segment segment, std::size_t index);

    std::vector<Segment> m_segments;
    std::int64_t m_selected = kNoSegment;
};

} // namespace ui
