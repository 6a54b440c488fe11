#include "foundation/XMLTree.h"

#include "foundation/ExpatFeed.h"
#include "foundation/Log.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace ns {

namespace {

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The elements open at the parser's position, innermost last. Frames are reused as the depth goes up and
// down; a finished element's dictionary and text are moved into the tree, never copied. An element's
// entries take one allocation (a dictionary of few keys is one vector), reserved for its attributes and text.
struct Builder {
    struct Frame {
        Dictionary dictionary;
        std::string text;
        // White space read while the element has no other text: it joins the text only if text follows,
        // and it is kept in a buffer the frame reuses, so that indentation costs no allocation.
        std::string blank;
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

    void open(const XML_Char** attributes)
    {
        if (depth == static_cast<std::size_t>(XMLTree::kMaxDepth)) {
            stop("elements nested deeper than " + std::to_string(XMLTree::kMaxDepth) + " levels");
            return;
        }
        if (depth == frames.size())
            frames.emplace_back();
        Frame& frame = frames[depth++];
        frame.text.clear();
        frame.blank.clear();
        frame.dictionary.clear();
        std::size_t attributeCount = 0;
        while (attributes[2 * attributeCount])
            ++attributeCount;
        frame.dictionary.reserve(attributeCount + 1);
        // XML allows no repeated attribute, so each one is new.
        for (const XML_Char** a = attributes; a[0] && a[1]; a += 2)
            frame.dictionary.try_emplace(std::string_view(a[0]), std::string_view(a[1]));
    }

    void close(const XML_Char* name)
    {
        Frame& frame = frames[--depth];
        if (!frame.text.empty())
            frame.dictionary.insert_or_assign(XMLTree::kTextKey, std::move(frame.text));
        if (depth == 0) {
            root = std::move(frame.dictionary);
            return;
        }
        Dictionary& parent = frames[depth - 1].dictionary;
        const std::string_view key(name);
        auto it = parent.lower_bound(key);
        if (it == parent.end() || it->first != key) {
            parent.try_emplace(it, key, std::move(frame.dictionary));
            return;
        }
        if (it->second.isArray()) {
            it->second.mutableArray().emplace_back(std::move(frame.dictionary));
        } else if (it->second.isDictionary()) {
            Array repeated;
            repeated.reserve(8);
            repeated.push_back(std::move(it->second));
            repeated.emplace_back(std::move(frame.dictionary));
            it->second = std::move(repeated);
        } else {
            it->second = std::move(frame.dictionary); // an attribute of that name gives way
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

    static void onStart(void* context, const XML_Char*, const XML_Char** attributes)
    {
        guarded(context, [&](Builder& b) { b.open(attributes); });
    }
    static void onEnd(void* context, const XML_Char* name)
    {
        guarded(context, [&](Builder& b) { b.close(name); });
    }
    static void onCharacters(void* context, const XML_Char* text, int length)
    {
        guarded(context, [&](Builder& b) {
            if (b.depth == 0)
                return;
            Frame& frame = b.frames[b.depth - 1];
            const std::string_view data(text, static_cast<std::size_t>(length));
            if (frame.text.empty() && isBlank(data)) {
                frame.blank.append(data);
                return;
            }
            if (frame.text.empty() && !frame.blank.empty())
                frame.text = frame.blank;
            frame.text.append(data);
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
