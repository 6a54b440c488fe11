/*
 * Builds styled-text nodes and flattens a node tree into its plain characters by recursing through
 * element children.
 */
#include "framework/StyledTextNode.h"

namespace fw {

ns::Ref<StyledTextNode> StyledTextNode::nodeWithKind(Kind kind)
{
    auto node = ns::alloc<StyledTextNode>();
    node->kind = kind;
    return node;
}

ns::Ref<StyledTextNode> StyledTextNode::textNode(const std::string& text)
{
    auto node = nodeWithKind(Kind::Text);
    node->text = text;
    return node;
}

std::string StyledTextNode::outerText() const
{
    switch (kind) {
    case Kind::Text:
        return text;
    case Kind::LineBreak:
        return "\n";
    case Kind::Image:
        return {};
    default:
        break;
    }
    std::string result;
    for (const auto& child : children)
        result += child->outerText();
    // A block gets one trailing newline, and only when it is non-empty and lacks one. A block
    // holding "a" and a line break yields "a\n", not "a\n\n".
    if (kind == Kind::Block && !result.empty() && result.back() != '\n')
        result += '\n';
    return result;
}

} // namespace fw
