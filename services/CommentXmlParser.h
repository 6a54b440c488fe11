#pragma once
// Reads a comment list of the forum service: every "ForumThread" element of the document, wherever it
// stands, becomes one ForumComment, in document order, filled from its child elements "ID", "UserID",
// "UserRole", "UserName", "ReplyTo", "Comment", "Support", "Oppose" and "CreateTime" (other children and
// elements outside a "ForumThread" are ignored). Numbers are read from the element's text as 32-bit signed
// decimals (leading white space skipped, reading stops at the first character that is no digit, no number
// gives 0, values beyond the 32-bit range clamp). Namespaces are not processed and external entities never
// loaded. A malformed or cut document gives the comments completed before the fault; an empty one none.
//
// The parse runs at once, inside initWithData, on the calling thread; the object is then a plain result.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "foundation/XMLParser.h"

#include <optional>
#include <string>
#include <vector>

class ForumComment;

class CommentXmlParser : public ns::Object, public ns::XMLParserDelegate {
public:
    // Parses the bytes; no bytes parse nothing.
    ns::Ref<CommentXmlParser> initWithData(const ns::Data& data);

    // The comments read, in document order.
    const std::vector<ns::Ref<ForumComment>>& getComments() const { return m_commentArray; }

    void didStartElement(ns::XMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName, const ns::Value& attributes) override;
    void didEndElement(ns::XMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName) override;
    void foundCharacters(ns::XMLParser& parser, const std::string& characters) override;

private:
    std::vector<ns::Ref<ForumComment>> m_commentArray;
    ns::Ref<ForumComment> m_currentComment; // the "ForumThread" being read
    std::optional<std::string> m_currentProperty; // the text of the current child element
};
