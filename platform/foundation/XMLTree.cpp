#include "foundation/XMLTree.h"

#include "foundation/ExpatFeed.h"
#include "foundation/Log.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace ns {

namespace {

bool isBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The elements open at the parser's position, innermost last. Frames are reused as the depth goes up and
// down; a finished element's node and text are moved into the tree, never copied.
struct Builder {
    struct Frame {
        Value node;
        Dictionary* dictionary = nullptr; // inside node; stays put when the frame moves
        std::string text;
    };

    XML_Parser handle = nullptr;
    std::vector<Frame> frames;
    std::size_t depth = 0;
    Value root;
    std::string error; // why we stopped the parser ourselves

    void stop(std::string why)
    {
        error = std::move(why);
        XML_StopParser(handle, XML_FALSE);
    }

    void open(const XML_Char* name, const XML_Char** attributes)
    {
        if (depth == static_cast<std::size_t>(XMLTree::kMaxDepth)) {
            stop("elements nested deeper than " + std::to_string(XMLTree::kMaxDepth) + " levels");
            return;
        }
        if (depth == frames.size())
            frames.emplace_back();
        Frame& frame = frames[depth++];
        frame.node = Dictionary {};
        frame.dictionary = &frame.node.mutableDictionary();
        frame.text.clear();
        // XML allows no repeated attribute, so each one is new.
        for (const XML_Char** a = attributes; a[0] && a[1]; a += 2)
            frame.dictionary->try_emplace(std::string(a[0]), Value(std::string(a[1])));
    }

    void close(const XML_Char* name)
    {
        Frame& frame = frames[--depth];
        if (!isBlank(frame.text))
            frame.dictionary->insert_or_assign(std::string(XMLTree::kTextKey), Value(std::move(frame.text)));
        if (depth == 0) {
            root = std::move(frame.node);
            return;
        }
        Dictionary& parent = *frames[depth - 1].dictionary;
        const std::string_view key(name);
        auto it = parent.lower_bound(key);
        if (it == parent.end() || it->first != key) {
            parent.emplace_hint(it, std::string(key), std::move(frame.node));
        } else if (it->second.isDictionary()) {
            Array repeated;
            repeated.reserve(8);
            repeated.push_back(std::move(it->second));
            repeated.push_back(std::move(frame.node));
            it->second = Value(std::move(repeated));
        } else if (it->second.isArray()) {
            it->second.mutableArray().push_back(std::move(frame.node));
        } else {
            it->second = std::move(frame.node);
        }
    }

    template <class Fn>
    static void guarded(void* context, Fn&& fn)
    {
        auto& builder = *static_cast<Builder*>(context);
        if (!builder.error.empty())
            return;
        try {
            fn(builder);
        } catch (const std::exception& e) {
            builder.stop(e.what());
        }
    }

    static void onStart(void* context, const XML_Char* name, const XML_Char** attributes)
    {
        guarded(context, [&](Builder& b) { b.open(name, attributes); });
    }
    static void onEnd(void* context, const XML_Char* name)
    {
        guarded(context, [&](Builder& b) { b.close(name); });
    }
    static void onCharacters(void* context, const XML_Char* text, int length)
    {
        guarded(context, [&](Builder& b) {
            if (b.depth > 0)
                b.frames[b.depth - 1].text.append(text, static_cast<std::size_t>(length));
        });
    }
};

} // namespace

Value XMLTree::parse(std::string_view text)
{
    return parse(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Value XMLTree::parse(std::span<const std::uint8_t> bytes)
{
    XML_Parser handle = XML_ParserCreate(nullptr);
    if (!handle) {
        log("XMLTree: out of memory");
        return {};
    }
    Builder builder;
    builder.handle = handle;
    XML_SetUserData(handle, &builder);
    XML_SetElementHandler(handle, &Builder::onStart, &Builder::onEnd);
    XML_SetCharacterDataHandler(handle, &Builder::onCharacters);

    const bool ok = parseWholeDocument(handle, bytes);

    if (!ok || !builder.error.empty()) {
        log("XMLTree: " + parseErrorText(handle, builder.error));
        XML_ParserFree(handle);
        return {};
    }
    XML_ParserFree(handle);
    return std::move(builder.root);
}

} // namespace ns
