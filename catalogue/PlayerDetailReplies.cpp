/*
 * Walks the tree form of the two XML replies and turns it into plain structures, checking each
 * level's shape before going down. addPlayerSource folds the several-source case into an ordered
 * list keyed by site code. The resolver reader sorts a reply into one address, segments or none.
 */
#include "catalogue/PlayerDetailReplies.h"

#include "foundation/Value.h"
#include "framework/URLXMLResponse.h"

#include <algorithm>

namespace {

// The text of an element of the tree form; absent when it has none.
std::optional<std::string> playerReplyElementText(const ns::Value& element)
{
    const ns::Value* text = element.find(fw::URLXMLResponse::kEntityValueKey);
    // An element without a text entry reads as none.
    if (!text || !text->isText())
        return std::nullopt;
    return text->asText();
}

void addPlayerSource(PlayerSourcePages& sources, const ns::Value& element)
{
    // Elements that are not dictionaries, or whose url or resourcecode is not an element, are
    // skipped without touching the list.
    if (!element.isDictionary())
        return;
    const ns::Value& url = element["url"];
    const ns::Value& code = element["resourcecode"];
    if (!url.isDictionary() || !code.isDictionary())
        return;
    const auto codeText = playerReplyElementText(code);
    if (!codeText)
        return;
    const auto page = playerReplyElementText(url);
    auto found = std::find_if(sources.begin(), sources.end(), [&](const auto& source) { return source.first == *codeText; });
    // Example: (A, p1), (B, p2), (A, p3) gives [(A, p3), (B, p2)], with A keeping its first place;
    // a later A whose url has no text then removes A.
    if (!page) {
        if (found != sources.end())
            sources.erase(found);
    } else if (found != sources.end()) {
        found->second = *page;
    } else {
        sources.emplace_back(*codeText, *page);
    }
}

} // namespace

bool PlayerResolverReply::isPlayable() const
{
    switch (shape) {
    case Shape::Single:
        // A single address that is empty does not count as playable.
        return address && !address->empty();
    case Shape::Segments:
        return !segments.empty();
    case Shape::NoAddress:
        break;
    }
    return false;
}

std::optional<PlayerDetailReply> readPlayerDetailReply(const ns::Value& root)
{
    if (!root.isDictionary())
        return std::nullopt;
    const ns::Value& asset = root["asset"];
    if (!asset.isDictionary())
        return std::nullopt;
    const ns::Value& playurls = asset["playurls"];
    if (!playurls.isDictionary())
        return std::nullopt;
    const ns::Value& playurl = playurls["playurl"];
    PlayerDetailReply reply;
    // A lone playurl is a dictionary and several are an array; the lone one bypasses the site
    // list.
    if (playurl.isDictionary()) {
        const ns::Value& url = playurl["url"];
        if (!url.isDictionary())
            return std::nullopt;
        reply.singleSource = true;
        reply.singlePage = playerReplyElementText(url);
        return reply;
    }
    if (!playurl.isArray())
        return std::nullopt;
    for (const ns::Value& element : playurl.asArray())
        addPlayerSource(reply.sources, element);
    return reply;
}

std::optional<PlayerResolverReply> readPlayerResolverReply(const ns::Value& root)
{
    if (!root.isDictionary())
        return std::nullopt;
    const ns::Value& list = root["flvinfolist"];
    if (!list.isDictionary())
        return std::nullopt;
    const ns::Value& flvurl = list["flvurl"];
    PlayerResolverReply reply;
    // An flvurl that is neither element nor array leaves the shape NoAddress but still gives a
    // reply, unlike a missing flvinfolist.
    if (flvurl.isDictionary()) {
        reply.shape = PlayerResolverReply::Shape::Single;
        reply.address = playerReplyElementText(flvurl);
    } else if (flvurl.isArray()) {
        reply.shape = PlayerResolverReply::Shape::Segments;
        // Non-element and empty segments are dropped; if all are, the shape stays Segments with an
        // empty list, which is not playable.
        for (const ns::Value& element : flvurl.asArray()) {
            if (!element.isDictionary())
                continue;
            if (auto text = playerReplyElementText(element); text && !text->empty())
                reply.segments.push_back(std::move(*text));
        }
    }
    return reply;
}
