#pragma once
// An event parser over XML bytes. It reports to its delegate, in document order: the start of the document,
// each element's start (with its attributes as a dictionary of texts) and end, the character data between
// them, and then the end of the document or the error that stopped the parse; a reference to an undeclared
// entity that a validating reader would refuse is reported on the way, as a validation error. Events that precede an error
// have been delivered when the error is reported, so a reader keeps what it completed before it.
//
// Guarantees: external entities are never loaded; entity expansion is bounded by the XML library's
// amplification limits; elements nested deeper than kMaxDepth levels stop the parse with an error. Text may
// arrive in several foundCharacters calls (at entity references, line ends, CDATA sections): a delegate
// concatenates them. The parser itself logs nothing; readers log the error text as they see fit.
//
// The delegate is held weakly (ns::Weak); parse() resolves it once and keeps it alive until it returns.
// One thread at a time uses a parser; callbacks arrive on the thread that calls parse().

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <string>

namespace ns {

class XMLParser;

// What an XML parser reports. Every method is optional: the defaults do nothing.
//
// Names: without namespace processing, elementName is the name as written ("ns:tag"), and namespaceURI and
// qualifiedName are empty. With namespace processing, elementName is the local name, namespaceURI the
// element's namespace (empty when none) and qualifiedName the name as written; attribute names are then
// written "prefix:local" as in the document, and namespace declarations are not reported as attributes.
class XMLParserDelegate {
public:
    virtual ~XMLParserDelegate() = default;

    virtual void parserDidStartDocument(XMLParser& parser) {}
    virtual void parserDidEndDocument(XMLParser& parser) {}
    virtual void didStartElement(XMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName, const Value& attributes)
    {
    }
    virtual void didEndElement(XMLParser& parser, const std::string& elementName, const std::string& namespaceURI,
        const std::string& qualifiedName)
    {
    }
    virtual void foundCharacters(XMLParser& parser, const std::string& characters) {}
    // Called once when the document is malformed, truncated or empty, or nests too deeply; not after
    // abortParsing().
    virtual void parseErrorOccurred(XMLParser& parser, const std::string& error) {}
    // Called for each reference (in element text or the document's DTD) to an entity the document does not
    // declare, where that breaks no rule of form, only of validity: in a document that names an external DTD,
    // which is never loaded. The parse goes on without the reference's text.
    virtual void validationErrorOccurred(XMLParser& parser, const std::string& error) {}
};

class XMLParser : public Object {
public:
    static constexpr int kMaxDepth = 512;

    XMLParser();
    ~XMLParser() override;

    // Keeps the bytes to parse.
    Ref<XMLParser> initWithData(Data data);

    void setDelegate(Weak<XMLParserDelegate> delegate) { m_delegate = std::move(delegate); }
    Weak<XMLParserDelegate> delegate() const { return m_delegate; }
    void setShouldProcessNamespaces(bool process) { m_processNamespaces = process; }
    bool shouldProcessNamespaces() const { return m_processNamespaces; }

    // Parses the whole document, reporting to the delegate. True when the document was read to its end;
    // false after an error or abortParsing(). A parser may parse its bytes again; a call made from inside a
    // callback of the same parser answers false at once.
    [[nodiscard]] bool parse();
    // From inside a callback: stops the parse; no further events are reported and parse() answers false.
    void abortParsing();
    // The text of the error that ended the last parse, with its line and column; empty after a success.
    const std::string& parserError() const { return m_error; }

private:
    struct Run;

    Data m_data;
    Weak<XMLParserDelegate> m_delegate;
    bool m_processNamespaces = false;
    std::string m_error;
    Run* m_run = nullptr; // the parse in progress, while parse() runs
};

} // namespace ns
