#pragma once
// Styled text: a small tree of text runs, bold and italic runs, links, line breaks, images and classed
// spans, made from a limited XHTML ("b"/"strong", "i"/"em", "a href", "br", "img src", "span"/"div"/"p"
// with "class"; other elements keep only their text) or from plain text. The text is laid out in lines
// no wider than `width` (no limit when 0) with the kit's text metrics; each laid-out run is a frame with
// its rectangle and font. Drawing records one text record per frame and one image record per image.
//
// textFromXHTML reads a fragment (no surrounding element needed; HTML named entities such as "&nbsp;"
// are understood); with lineBreaks, "\n" in the text becomes a line break; with URLs, addresses starting
// with "http://" or "https://" in the text become links. Malformed markup answers null and writes one log
// line. Input is bounded: text longer than kMaxSourceBytes is refused the same way.
//
// Main thread only.

#include "foundation/Object.h"
#include "uikit/Color.h"
#include "uikit/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Font;
}

namespace fw {

class StyledTextNode;

class StyledText : public ns::Object {
public:
    static constexpr std::size_t kMaxSourceBytes = 1 << 20;

    // One laid-out run: part of a text node (or an image) placed on a line.
    struct Frame {
        ns::Ref<StyledTextNode> node;
        // The element around the run that gives it its look (a link, bold, a classed span); null for plain.
        ns::Ref<StyledTextNode> styleNode;
        ns::Ref<StyledTextNode> link; // the link the run belongs to, if any
        std::string text;
        ui::Rect rect;
        ns::Ref<ui::Font> font;
        bool bold = false;
        bool italic = false;
    };

    static ns::Ref<StyledText> textFromXHTML(const std::string& source, bool lineBreaks, bool URLs);
    // Plain text; with lineBreaks "\n" breaks lines; addresses become links.
    static ns::Ref<StyledText> textWithURLs(const std::string& source, bool lineBreaks);

    ns::Ref<StyledText> initWithNodes(std::vector<ns::Ref<StyledTextNode>> nodes);

    const std::vector<ns::Ref<StyledTextNode>>& rootNodes() const { return m_rootNodes; }

    // The font of plain runs (the global style sheet's font when unset); bold and classed runs derive
    // theirs from it.
    ns::Ref<ui::Font> font() const;
    void setFont(const ns::Ref<ui::Font>& font);
    // The width lines break at; 0 for no limit.
    double width() const { return m_width; }
    void setWidth(double width);
    // The height of the laid-out lines.
    double height();
    // The laid-out runs, in reading order.
    const std::vector<Frame>& frames();
    // The width of the widest line.
    double contentWidth();

    // The characters of the whole text (see StyledTextNode::outerText).
    std::string plainText() const;

    // Records the runs with their top-left corner at the point. Links take the style sheet's link colour
    // (highlighted: the highlighted text colour); classed spans the colour of the sheet's style of that
    // name when it has a text style; other runs the given colour.
    void drawAtPoint(ui::Point point, const ui::Color& textColor, bool highlighted);
    // The colour drawAtPoint gives a run.
    ui::Color colorOfFrame(const Frame& frame, const ui::Color& textColor, bool highlighted) const;
    // The link under the point (in the text's own coordinates); null when none.
    ns::Ref<StyledTextNode> linkAtPoint(ui::Point point);

private:
    void layout();

    std::vector<ns::Ref<StyledTextNode>> m_rootNodes;
    ns::Ref<ui::Font> m_font;
    double m_width = 0;
    bool m_laidOut = false;
    std::vector<Frame> m_frames;
    double m_height = 0;
    double m_contentWidth = 0;
};

} // namespace fw
