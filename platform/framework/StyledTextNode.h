#pragma once
// One node of a styled text tree: a run of text, a line break, an image, or an element that styles its
// children (bold, italic, a link, a span or block with a style class). Main thread.

#include "foundation/Object.h"

#include <string>
#include <vector>

namespace fw {

class StyledTextNode : public ns::Object {
public:
    enum class Kind { Text, LineBreak, Image, Bold, Italic, Link, Span, Block };

    static ns::Ref<StyledTextNode> nodeWithKind(Kind kind);
    static ns::Ref<StyledTextNode> textNode(const std::string& text);

    Kind kind = Kind::Text;
    // The characters of a text node.
    std::string text;
    // A link's address, an image's address ("src").
    std::string URL;
    // The style class of a span or block ("class" attribute), or of any element that has one.
    std::string className;
    // An image's size from its "width" and "height" attributes (0 when absent).
    double width = 0;
    double height = 0;
    std::vector<ns::Ref<StyledTextNode>> children;

    // The characters of this node and its children: text as it stands, "\n" for a line break and at the
    // end of a block, nothing for an image.
    std::string outerText() const;
    bool isElement() const { return kind != Kind::Text && kind != Kind::LineBreak && kind != Kind::Image; }
};

} // namespace fw
