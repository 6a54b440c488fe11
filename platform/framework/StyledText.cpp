/*
 * Turns XHTML fragments or plain text into a tree of styled nodes, then lays the nodes out as
 * positioned runs and draws them. textFromXHTML expands HTML entities and wraps the fragment in
 * one element. XHTMLReader then builds nodes from the parser's events, and appendText cuts the
 * text into runs, line breaks and auto-links. Layout is lazy: a font or width change marks it
 * stale, and height, frames or contentWidth rebuild it with a LineBuilder. The LineBuilder walks
 * the tree, carries bold, italic, link and class state down, and wraps words at the width. Link
 * colours, class colours and class fonts come from the global style sheet.
 */
#include "framework/StyledText.h"

#include "foundation/HTMLEntities.h"
#include "foundation/Log.h"
#include "foundation/XMLParser.h"
#include "framework/ImageView.h"
#include "framework/StyleSheet.h"
#include "framework/StyledTextNode.h"
#include "framework/TextStyle.h"
#include "uikit/Drawing.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/TextMetrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace fw {

namespace {

using Kind = StyledTextNode::Kind;

// Decodes one UTF-8 sequence at `at`; a byte that starts no valid sequence counts as one character.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
    // four. Any other lead, such as a continuation byte, gives 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A bad lead, or a sequence cut off by the end of the text, consumes one byte and yields
    // U+FFFD.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits. For example, "é" is C3 A9: C3 & 0x1F is 0x03, and
    // (0x03 << 6) | (A9 & 0x3F) is 0xE9.
    std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        // A byte that is not a continuation consumes only the lead and yields U+FFFD; decoding
        // resumes one byte later.
        if ((byte & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    at += length;
    return codePoint;
}

bool isSpace(std::uint32_t codePoint)
{
    // Line feed is not listed because appendText has already turned it into a break or a space
    // node. 0xA0 counts as a space, so lines can wrap there.
    return codePoint == ' ' || codePoint == '\t' || codePoint == '\r' || codePoint == 0xA0;
}

// XML knows five named entities; HTML's others (such as "&nbsp;") are put in as characters before parsing.
std::string expandHTMLEntities(std::string_view source)
{
    // Names longer than this are not looked up, and their ampersand is copied as it stands.
    static constexpr std::size_t kLongestName = 32;
    std::string out;
    out.reserve(source.size());
    std::size_t at = 0;
    while (at < source.size()) {
        const std::size_t amp = source.find('&', at);
        if (amp == std::string_view::npos) {
            out.append(source.substr(at));
            break;
        }
        out.append(source.substr(at, amp - at));
        const std::size_t semicolon = source.find(';', amp + 1);
        // A name needs a ";" after the "&" with 1 to 32 characters between them; "&nbsp;" has 4.
        const bool plausible = semicolon != std::string_view::npos && semicolon - amp - 1 <= kLongestName && semicolon > amp + 1;
        const std::string_view name = plausible ? source.substr(amp + 1, semicolon - amp - 1) : std::string_view();
        const bool isWord = plausible && std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        // The five XML names, and anything that is not plain letters and digits (such as "&#160;"
        // or a lone "&"), are left for the XML parser to decode or report.
        if (!isWord || name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
            out += '&';
            // Only the "&" is copied; the scan resumes right after it, so the rest is copied as
            // ordinary text.
            at = amp + 1;
            continue;
        }
        const std::string entity(source.substr(amp, semicolon - amp + 1));
        const std::string decoded = ns::stringByDecodingHTMLEntities(entity);
        // An unchanged result means the decoder does not know the name.
        if (decoded == entity) {
            out += '&'; // unknown: the XML parser reports it
            at = amp + 1;
            continue;
        }
        // Decoded characters that mean something to XML are escaped again, so the result still
        // parses as the same text.
        for (char c : decoded) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        at = semicolon + 1;
    }
    return out;
}

// Appends the runs of a text: line feeds become line breaks (or spaces), addresses become links.
void appendText(std::vector<ns::Ref<StyledTextNode>>& nodes, std::string_view text, bool lineBreaks, bool URLs)
{
    // Cuts one line into text nodes and, when URLs is set, link nodes.
    auto appendPlain = [&nodes, URLs](std::string_view run) {
        while (!run.empty()) {
            std::size_t start = std::string_view::npos;
            if (URLs) {
                const std::size_t http = run.find("http://");
                const std::size_t https = run.find("https://");
                // The earlier of the two prefixes wins; when neither is found, both are npos and
                // so is start.
                start = std::min(http, https);
            }
            if (start == std::string_view::npos) {
                nodes.push_back(StyledTextNode::textNode(std::string(run)));
                return;
            }
            if (start > 0)
                nodes.push_back(StyledTextNode::textNode(std::string(run.substr(0, start))));
            std::size_t end = start;
            while (end < run.size() && !std::isspace(static_cast<unsigned char>(run[end])))
                ++end;
            auto link = StyledTextNode::nodeWithKind(Kind::Link);
            link->URL = std::string(run.substr(start, end - start));
            // The link's only child is a text node holding the address, so the address itself is
            // drawn.
            link->children.push_back(StyledTextNode::textNode(link->URL));
            nodes.push_back(link);
            run.remove_prefix(end);
        }
    };
    std::size_t at = 0;
    // With "<=", a text ending in "\n" passes once more and its empty last line adds nothing.
    // "a\nb" gives "a", a break, "b"; empty text adds no node.
    while (at <= text.size()) {
        const std::size_t feed = text.find('\n', at);
        const std::string_view line = text.substr(at, feed == std::string_view::npos ? std::string_view::npos : feed - at);
        appendPlain(line);
        if (feed == std::string_view::npos)
            break;
        if (lineBreaks)
            nodes.push_back(StyledTextNode::nodeWithKind(Kind::LineBreak));
        else
            nodes.push_back(StyledTextNode::textNode(" "));
        at = feed + 1;
    }
}

double numberAttribute(const ns::Value& attributes, std::string_view key)
{
    // NaN, infinite, zero and negative values all become 0, which placeImage reads as "take this
    // side from the image".
    const double value = attributes[key].doubleValue();
    return std::isfinite(value) && value > 0 ? value : 0;
}

// Builds the node tree from the parser's events. The outermost element is the wrapper put around the
// fragment and makes no node.
class XHTMLReader : public ns::Object, public ns::XMLParserDelegate {
public:
    // lineBreaks and URLs go to appendText on every flush.
    XHTMLReader(bool lineBreaks, bool URLs)
        : m_lineBreaks(lineBreaks)
        , m_URLs(URLs)
    {
    }

    // The top-level nodes of the fragment, that is, the children of the wrapper element.
    std::vector<ns::Ref<StyledTextNode>> roots;

    void didStartElement(ns::XMLParser&, const std::string& name, const std::string&, const std::string&,
        const ns::Value& attributes) override
    {
        // Depth counts every open element; depth 0 is the wrapper, which makes no node.
        if (m_depth++ == 0)
            return;
        // Text gathered so far comes before this element, so it is attached to the current parent
        // first.
        flush();
        std::string tag = name;
        // Tag names compare case-insensitively. Unknown tags become spans, so their text and class
        // are kept.
        std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
        Kind kind = Kind::Span;
        if (tag == "b" || tag == "strong")
            kind = Kind::Bold;
        else if (tag == "i" || tag == "em")
            kind = Kind::Italic;
        else if (tag == "a")
            kind = Kind::Link;
        else if (tag == "br")
            kind = Kind::LineBreak;
        else if (tag == "img")
            kind = Kind::Image;
        else if (tag == "div" || tag == "p")
            kind = Kind::Block;
        auto node = StyledTextNode::nodeWithKind(kind);
        // Every element keeps its class; only links read href, and only images read src, width and
        // height.
        node->className = attributes["class"].stringValue();
        if (kind == Kind::Link)
            node->URL = attributes["href"].stringValue();
        if (kind == Kind::Image) {
            node->URL = attributes["src"].stringValue();
            node->width = numberAttribute(attributes, "width");
            node->height = numberAttribute(attributes, "height");
        }
        // The node joins its parent before it becomes the innermost open node, so the text and
        // elements that follow nest inside it.
        append(node);
        m_open.push_back(node);
    }

    void didEndElement(ns::XMLParser&, const std::string&, const std::string&, const std::string&) override
    {
        // Closing the wrapper pops nothing, matching the start handler.
        if (--m_depth == 0)
            return;
        // Flushing before the pop keeps the element's last text inside it.
        flush();
        m_open.pop_back();
    }

    // The parser may report one text in several pieces; they are joined here and cut into runs
    // only at the next element boundary or at the end of the document.
    void foundCharacters(ns::XMLParser&, const std::string& characters) override { m_pending += characters; }

    void parserDidEndDocument(ns::XMLParser&) override { flush(); }

private:
    void append(const ns::Ref<StyledTextNode>& node)
    {
        // With nothing open, the node is top-level. Under an open node that does not answer
        // isElement, the node is not kept.
        if (m_open.empty())
            roots.push_back(node);
        else if (m_open.back()->isElement())
            m_open.back()->children.push_back(node);
    }

    void flush()
    {
        if (m_pending.empty())
            return;
        // Auto-linking is off anywhere inside an "a", so an address in a link's text does not
        // become a link nested in a link.
        const bool insideLink = std::any_of(m_open.begin(), m_open.end(), [](const auto& node) { return node->kind == Kind::Link; });
        std::vector<ns::Ref<StyledTextNode>> nodes;
        appendText(nodes, m_pending, m_lineBreaks, m_URLs && !insideLink);
        m_pending.clear();
        for (const auto& node : nodes)
            append(node);
    }

    bool m_lineBreaks;
    bool m_URLs;
    int m_depth = 0;
    // The open elements below the wrapper, innermost last.
    std::vector<ns::Ref<StyledTextNode>> m_open;
    // Text received but not yet cut into nodes.
    std::string m_pending;
};

// The text style a class names in the global style sheet; null when it names none.
ns::Ref<const TextStyle> textStyleForClass(const std::string& className)
{
    // An empty class never reaches the style sheet.
    if (className.empty())
        return nullptr;
    auto style = StyleSheet::globalStyleSheet()->styleWithSelector(className);
    // Only the first text style in the named chain counts; a chain without one gives null.
    return style ? style->firstStyleOfKind<TextStyle>() : nullptr;
}

// Lays the runs out line by line.
class LineBuilder {
public:
    // What the enclosing elements set for their descendants. walk takes it by value, so a change
    // reaches only that subtree.
    struct State {
        ns::Ref<ui::Font> font;
        ns::Ref<StyledTextNode> styleNode;
        ns::Ref<StyledTextNode> link;
        bool bold = false;
        bool italic = false;
    };

    // Frames are written straight into the caller's vector, which must outlive the builder.
    LineBuilder(double width, const ns::Ref<ui::Font>& baseFont, std::vector<StyledText::Frame>& frames)
        : m_width(width)
        , m_baseFont(baseFont)
        , m_frames(frames)
    {
    }

    void walk(const ns::Ref<StyledTextNode>& node, State state)
    {
        switch (node->kind) {
        case Kind::Text:
            placeText(node, state);
            return;
        case Kind::LineBreak:
            newLine();
            return;
        case Kind::Image:
            placeImage(node, state);
            return;
        case Kind::Bold:
            state.bold = true;
            // Bold keeps the current size but switches to the bold system font: 14-point text
            // inside "b" becomes 14-point bold system text.
            state.font = ui::Font::boldSystemFontOfSize(state.font->pointSize());
            break;
        case Kind::Italic:
            // Italic only sets the flag; the font is unchanged.
            state.italic = true;
            break;
        case Kind::Link:
            state.link = node;
            // A link is also the style node, so colorOfFrame colours all the text inside it as a
            // link.
            state.styleNode = node;
            break;
        case Kind::Span:
        case Kind::Block:
            // A class takes effect only when the global sheet has a text style for it. Its font
            // size wins, and inside a bold element the font stays bold.
            if (auto style = textStyleForClass(node->className)) {
                state.styleNode = node;
                if (style->font)
                    state.font = state.bold ? ui::Font::boldSystemFontOfSize(style->font->pointSize()) : style->font;
            }
            break;
        }
        // A block starts on a fresh line unless it is already at the start of one, and ends the
        // same way, so no other content shares its lines.
        if (node->kind == Kind::Block && m_x > 0)
            newLine();
        for (const auto& child : node->children)
            walk(child, state);
        if (node->kind == Kind::Block && m_x > 0)
            newLine();
    }

    void finish(double& height, double& contentWidth)
    {
        // The last line is never closed by newLine, so its width and height are added here and
        // rounded up to whole points. For example, two lines of height 17 give 17 + 17 = 34.
        m_contentWidth = std::max(m_contentWidth, m_x);
        height = std::ceil(m_lineTop + m_lineHeight);
        contentWidth = std::ceil(m_contentWidth);
    }

private:
    void newLine()
    {
        // An empty line, such as a second "br" in a row, still moves down by the base font's line
        // height.
        m_lineTop += m_lineHeight > 0 ? m_lineHeight : m_baseFont->lineHeight();
        m_contentWidth = std::max(m_contentWidth, m_x);
        m_x = 0;
        m_lineHeight = 0;
        // Marks the first frame of the new line, so add never merges frames across lines.
        m_lineStart = m_frames.size();
    }

    void add(const ns::Ref<StyledTextNode>& node, const State& state, std::string_view text, double width)
    {
        const double lineHeight = state.font->lineHeight();
        if (m_frames.size() > m_lineStart) {
            auto& last = m_frames.back();
            // Consecutive pieces of the same node in the same font on one line join into one
            // frame, so a sentence gets one frame per line it covers.
            if (last.node == node && last.font == state.font) {
                last.text += text;
                last.rect.size.width += width;
                m_x += width;
                return;
            }
        }
        StyledText::Frame frame;
        frame.node = node;
        frame.styleNode = state.styleNode;
        frame.link = state.link;
        frame.text = std::string(text);
        // Each frame is as tall as its own font's line. The line is as tall as its tallest item,
        // and every item sits at the line's top.
        frame.rect = ui::Rect(m_x, m_lineTop, width, lineHeight);
        frame.font = state.font;
        frame.bold = state.bold;
        frame.italic = state.italic;
        m_frames.push_back(std::move(frame));
        m_x += width;
        m_lineHeight = std::max(m_lineHeight, lineHeight);
    }

    void placeText(const ns::Ref<StyledTextNode>& node, const State& state)
    {
        const double size = state.font->pointSize();
        const std::string_view text = node->text;
        std::size_t at = 0;
        while (at < text.size()) {
            // A token: one full-width character, or a word; either with the spaces after it.
            const std::size_t start = at;
            const std::uint32_t first = nextCodePoint(text, at);
            // A full-width character is a token on its own, so such text can break between any two
            // characters. Other tokens run until the next space or full-width character.
            if (!ui::TextMetrics::isFullWidth(first) && !isSpace(first)) {
                for (std::size_t next = at; next < text.size();) {
                    const std::uint32_t codePoint = nextCodePoint(text, next);
                    if (isSpace(codePoint) || ui::TextMetrics::isFullWidth(codePoint))
                        break;
                    at = next;
                }
            }
            const std::size_t wordEnd = at;
            // Trailing spaces join the token but not the word.
            for (std::size_t next = at; next < text.size();) {
                if (!isSpace(nextCodePoint(text, next)))
                    break;
                at = next;
            }
            const std::string_view word = text.substr(start, wordEnd - start);
            const std::string_view token = text.substr(start, at - start);
            const double wordWidth = ui::TextMetrics::widthOfLine(word, size);
            // Wrapping uses the word's width without its trailing spaces, so spaces may hang past
            // the edge. No wrap happens at the start of a line or with width 0: with width 100, x
            // at 80 and a word of 30, 110 > 100 starts a new line.
            if (m_width > 0 && m_x > 0 && m_x + wordWidth > m_width)
                newLine();
            // A word wider than the whole width is broken character by character instead.
            if (m_width > 0 && wordWidth > m_width) {
                placeCharacters(node, state, token);
                continue;
            }
            // The token is measured with its trailing spaces, so the next token starts after them.
            add(node, state, token, ui::TextMetrics::widthOfLine(token, size));
        }
    }

    void placeCharacters(const ns::Ref<StyledTextNode>& node, const State& state, std::string_view token)
    {
        const double size = state.font->pointSize();
        std::size_t at = 0;
        while (at < token.size()) {
            const std::size_t start = at;
            // Each character is measured alone and wraps on its own once it passes the width. This
            // path runs only with a positive width.
            const double width = ui::TextMetrics::advance(nextCodePoint(token, at), size);
            if (m_x > 0 && m_x + width > m_width)
                newLine();
            add(node, state, token.substr(start, at - start), width);
        }
    }

    void placeImage(const ns::Ref<StyledTextNode>& node, const State& state)
    {
        double width = node->width;
        double height = node->height;
        // A missing width or height is read from the image file. An image that cannot be loaded
        // makes no frame and takes no space.
        if (width <= 0 || height <= 0) {
            auto image = ImageView::imageFromFileURL(node->URL);
            if (!image)
                return;
            // Only the missing side comes from the image, so a given width with no height keeps
            // the file's height.
            width = width > 0 ? width : image->size().width;
            height = height > 0 ? height : image->size().height;
        }
        if (m_width > 0 && m_x > 0 && m_x + width > m_width)
            newLine();
        // Image frames carry no text and no style node; the link is kept so that linkAtPoint finds
        // images inside links.
        StyledText::Frame frame;
        frame.node = node;
        frame.link = state.link;
        frame.rect = ui::Rect(m_x, m_lineTop, width, height);
        frame.font = state.font;
        m_frames.push_back(std::move(frame));
        m_x += width;
        // A tall image makes the whole line taller.
        m_lineHeight = std::max(m_lineHeight, height);
    }

    double m_width;
    ns::Ref<ui::Font> m_baseFont;
    std::vector<StyledText::Frame>& m_frames;
    // The left edge of the next item on the current line.
    double m_x = 0;
    double m_lineTop = 0;
    // Height of the tallest item on the current line; 0 while the line is empty.
    double m_lineHeight = 0;
    double m_contentWidth = 0;
    std::size_t m_lineStart = 0;
};

} // namespace

ns::Ref<StyledText> StyledText::textFromXHTML(const std::string& source, bool lineBreaks, bool URLs)
{
    // The limit is 1 << 20 bytes (1048576), checked on the raw source before entity expansion.
    if (source.size() > kMaxSourceBytes) {
        ns::log("Styled text: markup of " + std::to_string(source.size()) + " bytes refused (the limit is "
            + std::to_string(kMaxSourceBytes) + ")");
        return nullptr;
    }
    // The wrapper gives the fragment a single root, so bare text and several top-level elements
    // parse.
    const std::string document = "<x>" + expandHTMLEntities(source) + "</x>";
    auto reader = std::make_shared<XHTMLReader>(lineBreaks, URLs);
    auto parser = ns::alloc<ns::XMLParser>()->initWithData(ns::Data(document.begin(), document.end()));
    // The reader is handed to the parser as its delegate through a shared_ptr upcast.
    parser->setDelegate(std::static_pointer_cast<ns::XMLParserDelegate>(reader));
    // On a parse failure, any nodes already built are discarded.
    if (!parser->parse()) {
        ns::log("Styled text: the markup does not parse: " + parser->parserError());
        return nullptr;
    }
    return ns::alloc<StyledText>()->initWithNodes(std::move(reader->roots));
}

ns::Ref<StyledText> StyledText::textWithURLs(const std::string& source, bool lineBreaks)
{
    std::vector<ns::Ref<StyledTextNode>> nodes;
    // Auto-linking is on, and no markup or entities are interpreted.
    appendText(nodes, source, lineBreaks, true);
    return ns::alloc<StyledText>()->initWithNodes(std::move(nodes));
}

ns::Ref<StyledText> StyledText::initWithNodes(std::vector<ns::Ref<StyledTextNode>> nodes)
{
    // Null entries are removed, so layout and plainText can use every root.
    std::erase(nodes, nullptr);
    m_rootNodes = std::move(nodes);
    m_laidOut = false;
    return self<StyledText>();
}

ns::Ref<ui::Font> StyledText::font() const
{
    // This value is not cached: with no font set, each call asks the current global sheet.
    return m_font ? m_font : StyleSheet::globalStyleSheet()->font();
}

void StyledText::setFont(const ns::Ref<ui::Font>& font)
{
    // Setting the same font object again keeps the current layout.
    if (font == m_font)
        return;
    m_font = font;
    m_laidOut = false;
}

void StyledText::setWidth(double width)
{
    // Only an exactly equal width keeps the current layout.
    if (width == m_width)
        return;
    m_width = width;
    m_laidOut = false;
}

double StyledText::height()
{
    // Each of these getters lays out first if the layout is stale.
    layout();
    return m_height;
}

const std::vector<StyledText::Frame>& StyledText::frames()
{
    // The reference stays valid until a later layout clears the vector.
    layout();
    return m_frames;
}

double StyledText::contentWidth()
{
    layout();
    return m_contentWidth;
}

std::string StyledText::plainText() const
{
    std::string text;
    for (const auto& node : m_rootNodes)
        text += node->outerText();
    return text;
}

void StyledText::layout()
{
    if (m_laidOut)
        return;
    // The base font is resolved once, so every line of this layout uses the same fallback.
    m_laidOut = true;
    m_frames.clear();
    const auto baseFont = font();
    LineBuilder builder(m_width, baseFont, m_frames);
    LineBuilder::State state;
    state.font = baseFont;
    for (const auto& node : m_rootNodes)
        builder.walk(node, state);
    builder.finish(m_height, m_contentWidth);
}

void StyledText::drawAtPoint(ui::Point point, const ui::Color& textColor, bool highlighted)
{
    auto* graphics = ui::GraphicsContext::current();
    // With no open recording context, nothing is recorded and no layout runs.
    if (!graphics)
        return;
    for (const auto& frame : frames()) {
        // Frames are in the text's own coordinates and are shifted by the point here.
        const ui::Rect rect = frame.rect.offsetBy(point.x, point.y);
        if (frame.node->kind == Kind::Image) {
            // The image is loaded again by URL on each draw; a failed load leaves its space empty.
            if (auto image = ImageView::imageFromFileURL(frame.node->URL))
                graphics->drawImage(image, rect);
            continue;
        }
        graphics->drawText(frame.text, rect, colorOfFrame(frame, textColor, highlighted));
    }
}

ui::Color StyledText::colorOfFrame(const Frame& frame, const ui::Color& textColor, bool highlighted) const
{
    // Links come first, so a classed span inside a link still takes the link colour.
    if (frame.link) {
        auto sheet = StyleSheet::globalStyleSheet();
        return highlighted ? sheet->highlightedTextColor() : sheet->linkTextColor();
    }
    if (frame.styleNode) {
        // A class without a text style in the sheet falls back to the given colour.
        if (auto style = textStyleForClass(frame.styleNode->className))
            return style->color;
    }
    return textColor;
}

ns::Ref<StyledTextNode> StyledText::linkAtPoint(ui::Point point)
{
    // The first matching frame in reading order wins. The point is not offset, so callers subtract
    // the point they drew at.
    for (const auto& frame : frames()) {
        if (frame.link && frame.rect.contains(point))
            return frame.link;
    }
    return nullptr;
}

} // namespace fw
