#pragma once
// Reading the detail screen's two replies from the tree form of the framework's XML response in feed mode
// (an element is a dictionary of its children, its text under "___Entity_Value___"; a name that occurs
// several times under one parent is an array):
//
// - the detail reply: root -> "asset" -> "playurls" -> "playurl", one element or several, each with "url"
//   (a page address on a source site) and "resourcecode" (the site's code). One element gives its page
//   alone; several give the sources in document order, a later element of the same code replacing the
//   earlier page, an element whose "url" has no text dropping its code, and an element whose
//   "resourcecode" has no text left out.
// - the resolver reply: root -> "flvinfolist" -> "flvurl", one element (one play address) or several (the
//   segments played one after the other, elements without text left out).
//
// A reply without the expected elements reads as nothing. Pure functions; any thread.

#include "catalogue/PlayerSourceRules.h"

#include <optional>
#include <string>
#include <vector>

namespace ns {
class Value;
}

struct PlayerDetailReply {
    // One "playurl": its page (the site rules are not used); absent when its "url" has no text.
    bool singleSource = false;
    std::optional<std::string> singlePage;
    // Several "playurl" elements: the usable sources in document order.
    PlayerSourcePages sources;
};

struct PlayerResolverReply {
    enum class Shape {
        // "flvinfolist" without a usable "flvurl".
        NoAddress,
        // One "flvurl": one play address (absent when the element has no text).
        Single,
        // Several "flvurl" elements: the segments.
        Segments,
    };
    Shape shape = Shape::NoAddress;
    std::optional<std::string> address;
    std::vector<std::string> segments;

    // Whether the reply gives something to play: a non-empty address, or at least one segment.
    bool isPlayable() const;
};

// Nothing when the root, "asset", "playurls" or "playurl" is missing or has the wrong shape, or the one
// "playurl"'s "url" is no element.
std::optional<PlayerDetailReply> readPlayerDetailReply(const ns::Value& root);
// Nothing when the root or its "flvinfolist" is missing or is no element.
std::optional<PlayerResolverReply> readPlayerResolverReply(const ns::Value& root);
