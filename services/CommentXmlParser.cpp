/*
 * Builds ForumComment records from XML through parser callbacks. A "ForumThread" start opens a new
 * record, and a start inside it opens an empty text buffer that collected characters fill. The
 * matching end either stores that text in the field of the same name or, for the thread element
 * itself, appends the finished record to the result.
 */
#include "services/CommentXmlParser.h"

#include "foundation/Text.h"
#include "services/ForumComment.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kThreadElement = "ForumThread";

const std::string& nameOf(const std::string& elementName, const std::string& qualifiedName)
{
    // Uses the qualified name when the parser gives one and the plain element name otherwise, so
    // either form compares against "ForumThread" and the field names.
    return qualifiedName.empty() ? elementName : qualifiedName;
}

// Stores a child element's text in the comment's field of that name; other names change nothing.
void storeField(ForumComment& comment, std::string_view name, const std::string& text)
{
    static constexpr struct {
        std::string_view name;
        std::int64_t ForumComment::*field;
    } numbers[] = { { "ID", &ForumComment::ID }, { "UserID", &ForumComment::UserID },
        { "UserRole", &ForumComment::UserRole }, { "ReplyTo", &ForumComment::ReplyTo },
        { "Support", &ForumComment::Support }, { "Oppose", &ForumComment::Oppose } };
    // The six numeric children are looked up in this table first. A match stores the parsed number
    // and returns, so the text fields below are tried only for other names.
    for (const auto& number : numbers) {
        if (name == number.name) {
            comment.*number.field = ns::intValue(text);
            return;
        }
    }
    if (name == "UserName")
        comment.UserName = text;
    else if (name == "Comment")
        comment.Comment = text;
    else if (name == "CreateTime")
        comment.CreateTime = text;
}

} // namespace

ns::Ref<CommentXmlParser> CommentXmlParser::initWithData(const ns::Data& data)
{
    auto me = self<CommentXmlParser>();
    if (data.empty())
        return me;
    auto parser = ns::alloc<ns::XMLParser>()->initWithData(data);
    parser->setDelegate(ns::Weak<ns::XMLParserDelegate>(me));
    // A malformed document keeps the comments completed before the fault.
    (void)parser->parse();
    // Drops any record or text buffer left open by a document that ended early, so the finished
    // parser holds no half-read thread.
    m_currentComment.reset();
    m_currentProperty.reset();
    return me;
}

void CommentXmlParser::didStartElement(ns::XMLParser&, const std::string& elementName, const std::string&,
    const std::string& qualifiedName, const ns::Value&)
{
    // A "ForumThread" start replaces any record still open, so only threads whose end element is
    // reached join the result.
    if (nameOf(elementName, qualifiedName) == kThreadElement)
        m_currentComment = ns::alloc<ForumComment>()->init();
    else if (m_currentComment)
        m_currentProperty.emplace();
}

void CommentXmlParser::didEndElement(
    ns::XMLParser&, const std::string& elementName, const std::string&, const std::string& qualifiedName)
{
    if (!m_currentComment)
        return;
    const std::string& name = nameOf(elementName, qualifiedName);
    if (name == kThreadElement) {
        m_commentArray.push_back(std::move(m_currentComment));
        m_currentComment.reset();
    } else if (m_currentProperty) {
        storeField(*m_currentComment, name, *m_currentProperty);
    }
    // Clearing after every end keeps text that stands between children, such as white space, out
    // of the next field.
    m_currentProperty.reset();
}

void CommentXmlParser::foundCharacters(ns::XMLParser&, const std::string& characters)
{
    if (m_currentProperty)
        m_currentProperty->append(characters);
}
