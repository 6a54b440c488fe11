#include "foundation/XMLTree.h"

#include "foundation/ExpatFeed.h"
#include "foundation/Log.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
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
// then built in key order with its exact size: one allocation and no entry moved. Child elements are moved
// into their parent's dictionary, never copied.
struct Builder {
    // An attribute's name and value, one after the other in the frame's attribute buffer.
    struct AttributeSlice {
        std::size_t nameAt;
        std::size_t nameLength;
        std::size_t valueLength;
    };
    struct Frame {
        Dictionary dictionary; // the child elements ended so far
        std::string attributeBytes;
        std::vector<AttributeSlice> attributes; // in key order; XML allows no repeated name
        std::string text; // all character data read directly inside, white space included
        // The entry the last child element went to: siblings of one name mostly follow each other.
        Dictionary::value_type* lastChild = nullptr;

        std::string_view nameOf(const AttributeSlice& a) const { return { attributeBytes.data() + a.nameAt, a.nameLength }; }
        std::string_view valueOf(const AttributeSlice& a) const
        {
            return { attributeBytes.data() + a.nameAt + a.nameLength, a.valueLength };
        }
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
        if (depth == frames.size()) {
            // Growing the frames moves them: their remembered entries are forgotten, not trusted to survive.
            if (frames.size() == frames.capacity())
                for (Frame& frame : frames)
                    frame.lastChild = nullptr;
            frames.emplace_back();
        }
        Frame& frame = frames[depth++];
        frame.dictionary.clear();
        frame.text.clear();
        frame.lastChild = nullptr;
        frame.attributeBytes.clear();
        frame.attributes.clear();
        for (const XML_Char** a = attributes; a[0]; a += 2) {
            const std::string_view name(a[0]);
            const std::string_view value(a[1]);
            const AttributeSlice slice { frame.attributeBytes.size(), name.size(), value.size() };
            frame.attributeBytes.append(name).append(value);
            auto at = frame.attributes.end();
            while (at != frame.attributes.begin() && frame.nameOf(*(at - 1)) > name)
                --at;
            frame.attributes.insert(at, slice);
        }
    }

    // The element's own entries (attributes, then its text, which takes the place of an attribute of its
    // key) into its dictionary, which holds its child elements, if any: a child takes an attribute's place.
    static void addOwnEntries(Frame& frame)
    {
        Dictionary& dictionary = frame.dictionary;
        const bool hasText = !isBlank(frame.text);
        if (!dictionary.empty()) {
            for (const AttributeSlice& attribute : frame.attributes)
                dictionary.try_emplace(frame.nameOf(attribute), frame.valueOf(attribute));
            if (hasText)
                dictionary.insert_or_assign(XMLTree::kTextKey, std::string_view(frame.text));
            return;
        }
        // Entries added in key order at the end go in without a search or a move.
        dictionary.reserve(frame.attributes.size() + (hasText ? 1 : 0));
        const auto add = [&dictionary](std::string_view key, std::string_view text) {
            dictionary.try_emplace(dictionary.cend(), key, text);
        };
        bool textAdded = !hasText;
        for (const AttributeSlice& attribute : frame.attributes) {
            const std::string_view name = frame.nameOf(attribute);
            if (!textAdded && !(name < XMLTree::kTextKey)) {
                add(XMLTree::kTextKey, frame.text);
                textAdded = true;
                if (name == XMLTree::kTextKey)
                    continue;
            }
            add(name, frame.valueOf(attribute));
        }
        if (!textAdded)
            add(XMLTree::kTextKey, frame.text);
    }

    void close(const XML_Char* name)
    {
        Frame& frame = frames[--depth];
        addOwnEntries(frame);
        if (depth == 0) {
            root = std::move(frame.dictionary);
            return;
        }
        Frame& parentFrame = frames[depth - 1];
        Dictionary::value_type* entry = parentFrame.lastChild;
        if (!entry || std::strcmp(entry->first.c_str(), name) != 0) {
            Dictionary& parent = parentFrame.dictionary;
            const std::string_view key(name);
            auto at = parent.lower_bound(key);
            if (at == parent.end() || at->first != key) {
                parentFrame.lastChild = &*parent.try_emplace(at, key, std::move(frame.dictionary));
                return;
            }
            entry = parentFrame.lastChild = &*at;
        }
        Value& slot = entry->second;
        if (!slot.isArray()) {
            Value first = std::move(slot);
            Array& repeated = slot.mutableArray();
            repeated.reserve(8);
            repeated.push_back(std::move(first));
        }
        slot.mutableArray().emplace_back(std::move(frame.dictionary));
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
