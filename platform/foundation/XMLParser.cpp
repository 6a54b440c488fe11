#include "foundation/XMLParser.h"

#include "foundation/ExpatFeed.h"

#include <expat.h>

#include <exception>

namespace ns {

namespace {

// Separates namespace URI, local name and prefix in the names expat reports when namespaces are processed.
// A line end cannot stand in a name, and attribute normalisation turns it into a space inside a URI.
constexpr char kNamespaceSeparator = '\n';

struct Name {
    std::string element; // the local name with namespaces, else the name as written
    std::string namespaceURI;
    std::string qualified; // the name as written, reported only with namespaces
};

Name splitName(const XML_Char* raw, bool processNamespaces)
{
    Name name;
    if (!processNamespaces) {
        name.element = raw;
        return name;
    }
    const std::string text(raw);
    const auto first = text.find(kNamespaceSeparator);
    if (first == std::string::npos) {
        name.element = text;
        name.qualified = text;
        return name;
    }
    name.namespaceURI = text.substr(0, first);
    const auto second = text.find(kNamespaceSeparator, first + 1);
    name.element = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    name.qualified = second == std::string::npos ? name.element : text.substr(second + 1) + ":" + name.element;
    return name;
}

} // namespace

struct XMLParser::Run {
    Run(XMLParser& owner, XML_Parser handle, Ref<XMLParserDelegate> delegate)
        : owner(owner)
        , handle(handle)
        , delegate(std::move(delegate))
    {
    }

    XMLParser& owner;
    XML_Parser handle;
    Ref<XMLParserDelegate> delegate;
    int depth = 0;
    bool stopped = false; // by abortParsing() or by an error of our own; no further events go out
    bool aborted = false;
    std::string ownError; // why we stopped expat, when it was not abortParsing()

    void stop(std::string why)
    {
        if (stopped)
            return;
        stopped = true;
        ownError = std::move(why);
        if (handle)
            XML_StopParser(handle, XML_FALSE);
    }

    // Runs one delegate call; an exception from the delegate stops the parse instead of crossing expat.
    template <class Fn>
    void deliver(Fn&& fn)
    {
        if (stopped)
            return;
        try {
            fn();
        } catch (const std::exception& e) {
            stop(std::string("delegate failed: ") + e.what());
        } catch (...) {
            stop("delegate failed");
        }
    }

    static void onStart(void* context, const XML_Char* rawName, const XML_Char** attributes)
    {
        auto& run = *static_cast<Run*>(context);
        if (run.stopped)
            return;
        if (++run.depth > kMaxDepth) {
            run.stop("elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return;
        }
        run.deliver([&] {
            const bool ns = run.owner.m_processNamespaces;
            const Name name = splitName(rawName, ns);
            Value attributeValues = Dictionary {};
            auto& dictionary = attributeValues.mutableDictionary();
            for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
                Name attributeName = splitName(a[0], ns);
                dictionary.insert_or_assign(ns ? std::move(attributeName.qualified) : std::move(attributeName.element),
                    Value(std::string(a[1])));
            }
            run.delegate->didStartElement(run.owner, name.element, name.namespaceURI, name.qualified, attributeValues);
        });
    }

    static void onEnd(void* context, const XML_Char* rawName)
    {
        auto& run = *static_cast<Run*>(context);
        if (run.stopped)
            return;
        --run.depth;
        run.deliver([&] {
            const Name name = splitName(rawName, run.owner.m_processNamespaces);
            run.delegate->didEndElement(run.owner, name.element, name.namespaceURI, name.qualified);
        });
    }

    static void onCharacters(void* context, const XML_Char* text, int length)
    {
        auto& run = *static_cast<Run*>(context);
        run.deliver([&] { run.delegate->foundCharacters(run.owner, std::string(text, static_cast<std::size_t>(length))); });
    }

    // Expat skips a reference to an undeclared entity, without an error, only where the document may declare
    // it in a DTD it names and expat does not read.
    static void onSkippedEntity(void* context, const XML_Char* name, int isParameterEntity)
    {
        auto& run = *static_cast<Run*>(context);
        const std::string reference = std::string(isParameterEntity ? "%" : "&") + name + ";";
        run.deliver([&] {
            run.delegate->validationErrorOccurred(run.owner, parseErrorText(run.handle, "undeclared entity " + reference));
        });
    }
};

XMLParser::XMLParser() = default;
XMLParser::~XMLParser() = default;

Ref<XMLParser> XMLParser::initWithData(Data data)
{
    m_data = std::move(data);
    return self<XMLParser>();
}

void XMLParser::abortParsing()
{
    if (!m_run || m_run->stopped)
        return;
    m_run->aborted = true;
    m_run->stop("parsing aborted by the delegate");
}

bool XMLParser::parse()
{
    if (m_run)
        return false;
    // A delegate may drop its last reference to the parser while it runs.
    const Ref<XMLParser> keepAlive = self<XMLParser>();
    m_error.clear();
    // A delegate-less parse still checks the document; the empty protocol answers every event.
    Ref<XMLParserDelegate> delegate = m_delegate.lock();
    if (!delegate)
        delegate = std::make_shared<XMLParserDelegate>();

    XML_Parser handle = m_processNamespaces ? XML_ParserCreateNS(nullptr, kNamespaceSeparator) : XML_ParserCreate(nullptr);
    if (!handle) {
        m_error = "out of memory";
        delegate->parseErrorOccurred(*this, m_error);
        return false;
    }
    if (m_processNamespaces)
        XML_SetReturnNSTriplet(handle, XML_TRUE);
    Run run(*this, handle, delegate);
    m_run = &run;
    XML_SetUserData(handle, &run);
    XML_SetElementHandler(handle, &Run::onStart, &Run::onEnd);
    XML_SetCharacterDataHandler(handle, &Run::onCharacters);
    XML_SetSkippedEntityHandler(handle, &Run::onSkippedEntity);

    run.deliver([&] { delegate->parserDidStartDocument(*this); });

    bool ok = !run.stopped && parseWholeDocument(handle, m_data);
    ok = ok && !run.stopped;

    if (!ok) {
        m_error = parseErrorText(handle, run.stopped ? run.ownError : std::string());
    }
    XML_ParserFree(handle);
    run.handle = nullptr;

    const bool aborted = run.aborted;
    run.stopped = false;
    if (ok)
        run.deliver([&] { delegate->parserDidEndDocument(*this); });
    else if (!aborted)
        run.deliver([&] { delegate->parseErrorOccurred(*this, m_error); });
    m_run = nullptr;
    return ok;
}

} // namespace ns
