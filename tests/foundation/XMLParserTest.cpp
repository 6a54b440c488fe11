/*
 * Drives ns::XMLParser through a recording delegate and checks the event stream: document and
 * element starts and ends, joined character data, errors and validity faults. The parse helper
 * builds a parser over the given bytes, attaches a fresh Recorder and runs parse(). It returns the
 * result with the recorded events and parserError(). Later tests work a parser directly to check
 * the nesting limit and aborting from a callback, then parsing again. They also cover a delegate
 * that releases the parser mid-parse, one destroyed before the parse, and one that throws.
 */
#include "foundation/Log.h"
#include "foundation/XMLParser.h"
#include "support/BadInput.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::bytesOf;

// Records every event as a line; consecutive character data is joined into one "text:" line, and the
// number of foundCharacters calls is kept apart.
class Recorder : public ns::XMLParserDelegate {
public:
    std::vector<std::string> events;
    int characterCalls = 0;
    // Called after each start event is recorded, so a test can act on the parser from inside the
    // callback.
    std::function<void(ns::XMLParser&, const std::string&)> onStart;

    void parserDidStartDocument(ns::XMLParser&) override { events.push_back("startDocument"); }
    void parserDidEndDocument(ns::XMLParser&) override { events.push_back("endDocument"); }
    void didStartElement(ns::XMLParser& parser, const std::string& name, const std::string& uri, const std::string& qName,
        const ns::Value& attributes) override
    {
        std::string line = "start:" + name;
        // URI and qualified name are added only when either is non-empty, which here happens only
        // with namespace processing on.
        if (!uri.empty() || !qName.empty())
            line += "[" + uri + "|" + qName + "]";
        // Attributes arrive as a Dictionary, so they print in byte order of name rather than as
        // written.
        for (const auto& [key, value] : attributes.asDictionary())
            line += " " + key + "=" + value.asText();
        events.push_back(line);
        if (onStart)
            onStart(parser, name);
    }
    void didEndElement(ns::XMLParser&, const std::string& name, const std::string&, const std::string&) override
    {
        events.push_back("end:" + name);
    }
    void foundCharacters(ns::XMLParser&, const std::string& characters) override
    {
        ++characterCalls;
        // rfind at position 0 tests only the prefix; any other event between two runs of text,
        // such as a validity fault, starts a new line.
        if (!events.empty() && events.back().rfind("text:", 0) == 0)
            events.back() += characters;
        else
            events.push_back("text:" + characters);
    }
    void parseErrorOccurred(ns::XMLParser&, const std::string& error) override { events.push_back("error"); }
    void validationErrorOccurred(ns::XMLParser&, const std::string& error) override
    {
        events.push_back("invalid:" + error);
    }
};

struct Outcome {
    bool ok;
    std::vector<std::string> events;
    int characterCalls;
    std::string error;
};

Outcome parse(std::string_view xml, bool namespaces = false)
{
    // The local shared_ptr keeps the recorder alive through the parse; the parser's own hold does
    // not, as the test with a destroyed delegate shows.
    auto recorder = std::make_shared<Recorder>();
    auto parser = ns::alloc<ns::XMLParser>()->initWithData(bytesOf(xml));
    parser->setDelegate(recorder);
    parser->setShouldProcessNamespaces(namespaces);
    const bool ok = parser->parse();
    return { ok, recorder->events, recorder->characterCalls, parser->parserError() };
}

TEST(XMLParser, ReportsEventsInDocumentOrder)
{
    // Multi-byte UTF-8 in attribute values and text passes through unchanged; the empty night
    // element still gives both a start and an end.
    const Outcome run = parse("<?xml version='1.0'?><forecast city=\"北京\" unit='C'><day high=\"30\">晴</day><night/></forecast>");
    EXPECT_TRUE(run.ok);
    EXPECT_TRUE(run.error.empty());
    const std::vector<std::string> expected = {
        "startDocument",
        "start:forecast city=北京 unit=C",
        "start:day high=30",
        "text:晴",
        "end:day",
        "start:night",
        "end:night",
        "end:forecast",
        "endDocument",
    };
    EXPECT_EQ(run.events, expected);
}

TEST(XMLParser, TextMayArriveInSeveralCallsThatJoinToTheWholeText)
{
    const Outcome run = parse("<c>AT&amp;T\nline two <![CDATA[<raw>]]> &#x4e2d;&#25991;</c>");
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.events.size(), 5u);
    EXPECT_EQ(run.events[2], "text:AT&T\nline two <raw> 中文");
    // The entity, CDATA section and character references arrive in more than one call; only their
    // concatenation is fixed.
    EXPECT_GT(run.characterCalls, 1);
}

TEST(XMLParser, NamesWithAndWithoutNamespaceProcessing)
{
    const char* xml = "<p:a xmlns:p='urn:p' xmlns='urn:d' p:k='1'><b/></p:a>";
    EXPECT_EQ(parse(xml).events[1], "start:p:a p:k=1 xmlns=urn:d xmlns:p=urn:p");
    EXPECT_EQ(parse(xml).events[2], "start:b");

    // With processing on, the xmlns attributes drop out, the prefixed name gives local name, URI
    // and qName, and the unprefixed child takes the default namespace.
    const Outcome run = parse(xml, true);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.events[1], "start:a[urn:p|p:a] p:k=1");
    EXPECT_EQ(run.events[2], "start:b[urn:d|b]");
}

TEST(XMLParser, BadInputFailsAfterDeliveringWhatCameBefore)
{
    struct Case {
        const char* what;
        std::string xml;
        std::vector<std::string> events;
    };
    // Each bad input reports startDocument and every event before the fault, then one error event
    // and never endDocument.
    const Case cases[] = {
        { "empty", "", { "startDocument", "error" } },
        { "mismatched", "<a><b>x</a>", { "startDocument", "start:a", "start:b", "text:x", "error" } },
        { "truncated", "<list><item>one</item><item>tw", { "startDocument", "start:list", "start:item", "text:one", "end:item", "start:item", "text:tw", "error" } },
        { "garbage after root", "<a/>junk", { "startDocument", "start:a", "end:a", "error" } },
    };
    for (const auto& c : cases) {
        ns::LogCapture capture;
        const Outcome run = parse(c.xml);
        EXPECT_FALSE(run.ok) << c.what;
        EXPECT_EQ(run.events, c.events) << c.what;
        // The error message carries a position, checked by its "line " part.
        EXPECT_NE(run.error.find("line "), std::string::npos) << run.error;
        // Readers log errors their own way; the parser stays silent.
        EXPECT_TRUE(capture.lines().empty()) << c.what;
    }
}

// An entity the document never declares is an error of form, unless the document names a DTD that the parser
// does not read: then it is a validity fault, reported on the way while the parse goes on.
TEST(XMLParser, AnUndeclaredEntityBesideAnUnreadDTDIsAValidationErrorAndTheParseGoesOn)
{
    const Outcome run = parse("<!DOCTYPE a SYSTEM 'forecast.dtd' [<!ENTITY d 'declared'>]>\n<a>&d;\n&nbsp;x</a>");
    EXPECT_TRUE(run.ok);
    const std::vector<std::string> expected { "startDocument", "start:a", "text:declared\n",
        "invalid:undeclared entity &nbsp; (line 3, column 0)", "text:x", "end:a", "endDocument" };
    EXPECT_EQ(run.events, expected);

    const Outcome withoutDTD = parse("<a>&nbsp;x</a>");
    EXPECT_FALSE(withoutDTD.ok);
    EXPECT_EQ(withoutDTD.events, (std::vector<std::string> { "startDocument", "start:a", "error" }));
}

TEST(XMLParser, DeepNestingStopsAtTheLimit)
{
    Outcome run = parse(testing_support::nestedXML(100000));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.events.back(), "error");
    // One startDocument, kMaxDepth starts, then the error: the element one level past the limit
    // never gets a start event.
    EXPECT_EQ(run.events.size(), 1u + ns::XMLParser::kMaxDepth + 1u);
    EXPECT_NE(run.error.find("deeper than 512"), std::string::npos) << run.error;

    EXPECT_TRUE(parse(testing_support::nestedXML(ns::XMLParser::kMaxDepth)).ok);
}

TEST(XMLParser, AbortStopsEveryFurtherEvent)
{
    auto recorder = std::make_shared<Recorder>();
    recorder->onStart = [](ns::XMLParser& parser, const std::string& name) {
        // Aborting inside the callback ends the parse at once, with no end events, no error event
        // and no endDocument; only parserError() names the abort.
        if (name == "stop")
            parser.abortParsing();
    };
    auto parser = ns::alloc<ns::XMLParser>()->initWithData(bytesOf("<a><b/><stop/><c>text</c></a>"));
    parser->setDelegate(recorder);
    EXPECT_FALSE(parser->parse());
    const std::vector<std::string> expected = { "startDocument", "start:a", "start:b", "end:b", "start:stop" };
    EXPECT_EQ(recorder->events, expected);
    EXPECT_NE(parser->parserError().find("aborted"), std::string::npos);

    // The same parser reads its bytes again from the start.
    recorder->events.clear();
    recorder->onStart = nullptr;
    // A second parse() starts over from the first byte and clears the earlier error.
    EXPECT_TRUE(parser->parse());
    EXPECT_EQ(recorder->events.back(), "endDocument");
    EXPECT_TRUE(parser->parserError().empty());
}

// A delegate that holds the only reference to its parser and lets it go in the middle of the parse.
class Releaser : public ns::XMLParserDelegate {
public:
    ns::Ref<ns::XMLParser> parser;
    int starts = 0;
    void didStartElement(ns::XMLParser&, const std::string&, const std::string&, const std::string&, const ns::Value&) override
    {
        ++starts;
        // Drops the only strong reference while parse() is still running on the object; later
        // calls find the Ref already empty.
        parser.reset();
    }
};

TEST(XMLParser, DelegateMayReleaseTheParserWhileItRuns)
{
    auto delegate = std::make_shared<Releaser>();
    delegate->parser = ns::alloc<ns::XMLParser>()->initWithData(bytesOf("<a><b/><c/></a>"));
    delegate->parser->setDelegate(delegate);
    // The raw pointer lets parse() be called after the Ref is cleared. The parse still reaches all
    // three elements, and the weak_ptr shows the parser is freed afterwards.
    ns::XMLParser* parser = delegate->parser.get();
    std::weak_ptr<ns::XMLParser> watch = delegate->parser;
    EXPECT_TRUE(parser->parse());
    EXPECT_EQ(delegate->starts, 3);
    EXPECT_TRUE(watch.expired());
}

class Thrower : public ns::XMLParserDelegate {
public:
    int ends = 0;
    void didStartElement(ns::XMLParser&, const std::string& name, const std::string&, const std::string&, const ns::Value&) override
    {
        // The exception does not leave parse(): it returns false, only ok's end is seen, and the
        // message is kept in parserError().
        if (name == "bad")
            throw std::runtime_error("boom");
    }
    void didEndElement(ns::XMLParser&, const std::string&, const std::string&, const std::string&) override { ++ends; }
};

TEST(XMLParser, DelegateGoneOrFailingNeverCrashesTheParse)
{
    auto parser = ns::alloc<ns::XMLParser>()->initWithData(bytesOf("<a><ok/><bad/><after/></a>"));
    {
        // The recorder is destroyed at the end of this block while the parser is still set to it.
        auto gone = std::make_shared<Recorder>();
        parser->setDelegate(gone);
    }
    EXPECT_TRUE(parser->parse()); // no delegate: the document is still checked

    auto thrower = std::make_shared<Thrower>();
    parser->setDelegate(thrower);
    EXPECT_FALSE(parser->parse());
    EXPECT_EQ(thrower->ends, 1);
    EXPECT_NE(parser->parserError().find("boom"), std::string::npos) << parser->parserError();
}

} // namespace
