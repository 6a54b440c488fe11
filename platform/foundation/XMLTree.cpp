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
// down, and so are their buffers: an element's attributes and text are gathered in the frame and copied
// into its dictionary once, when the element ends. A dictionary without child elements (most of them) is
// then built in key order with its exact size: one allocation and no entry moved. Child elements are
// moved into their parent's dictionary, never copied.
struct Builder {
    struct Attribute {
        std::string name;
        std::string value;
    };
    struct Frame {
        Dictionary dictionary; // the child elements ended so far
        std::vector<Attribute> attributes; // buffers reused; the first attributeCount hold this element's
        std::size_t attributeCount = 0;
        std::string text;
        // White space read while the element has no other text: it joins the text only if text follows.
        std::string blank;
        std::vector<std::size_t> order; // attribute indices in key order, reused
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
        frame.attributeCount = 0;
        for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
            if (frame.attributeCount == frame.attributes.size())
                frame.attributes.emplace_back();
            Attribute& attribute = frame.attributes[frame.attributeCount++];
            attribute.name.assign(a[0]);
            attribute.value.assign(a[1]);
        }
    }

    // The element's own entries (attributes, then its text, which takes the place of an attribute of its
    // key) into a dictionary that holds its child elements, if any: a child takes an attribute's place.
    static void addOwnEntries(Frame& frame)
    {
        Dictionary& dictionary = frame.dictionary;
        const bool hasText = !frame.text.empty();
        if (dictionary.empty()) {
            // XML allows no repeated attribute, so the keys are distinct except perhaps the text's.
            auto& order = frame.order;
            order.clear();
            for (std::size_t i = 0; i < frame.attributeCount; ++i) {
                auto at = order.end();
                while (at != order.begin() && frame.attributes[*(at - 1)].name > frame.attributes[i].name)
                    --at;
                order.insert(at, i);
            }
            dictionary.reserve(frame.attributeCount + (hasText ? 1 : 0));
            bool textAdded = !hasText;
            for (const std::size_t i : order) {
                const Attribute& attribute = frame.attributes[i];
                if (!textAdded && !(attribute.name < XMLTree::kTextKey)) {
                    dictionary.try_emplace(dictionary.cend(), XMLTree::kTextKey, std::string_view(frame.text));
                    textAdded = true;
                    if (attribute.name == XMLTree::kTextKey)
                        continue;
                }
                dictionary.try_emplace(dictionary.cend(), std::string_view(attribute.name), std::string_view(attribute.value));
            }
            if (!textAdded)
                dictionary.try_emplace(dictionary.cend(), XMLTree::kTextKey, std::string_view(frame.text));
            return;
        }
        for (std::size_t i = 0; i < frame.attributeCount; ++i)
            dictionary.try_emplace(std::string_view(frame.attributes[i].name), std::string_view(frame.attributes[i].value));
        if (hasText)
            dictionary.insert_or_assign(XMLTree::kTextKey, std::string_view(frame.text));
    }

    void close(const XML_Char* name)
    {
        Frame& frame = frames[--depth];
        addOwnEntries(frame);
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
        } else {
            Array repeated;
            repeated.reserve(8);
            repeated.push_back(std::move(it->second));
            repeated.emplace_back(std::move(frame.dictionary));
            it->second = std::move(repeated);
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
