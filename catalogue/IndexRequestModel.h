#pragma once
// Which request base: this one serves the video index's search service ("IndexServiceAddress"; XML
// documents through the framework's request queue and URL cache). App-store calls use ContentServiceRequest
// (core/ContentServiceRequest.h); the app-deals JSON feeds and plain form posts use the plain request queue
// (services/Request.h).
//
// The common part of the request models that ask the video index for documents (the catalogue, the search
// and the episode set): how their request is made and sent, and how a reply's documents are found.
//
// Every index request uses the default cache policy (memory, disk and network) whatever the caller's load
// asked for, with an expiry age that follows the network: 6 hours on Wi-Fi, 24 hours on another network,
// and any age while no network is available, so that an offline phone shows what it last saw. Replies are
// read in the XML tree form with repeated children turned into lists. Only a document with an index reply's
// shape (a "response" root holding a "result" element) is accepted, and so cached; any other document fails
// the load.
//
// Main thread only, like the framework's models.

#include "framework/URLRequestModel.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IndexRequestModel : public fw::URLRequestModel {
public:
    static constexpr double kWiFiExpirationAge = 6 * 60 * 60;
    static constexpr double kCellularExpirationAge = 24 * 60 * 60;

    // The expiry age of an index reply under the current network.
    static double cacheExpirationAgeForNetwork();

    // The video index's base address (scheme and host, no trailing "/"), from the settings.
    static std::string indexServiceAddress();

protected:
    // The address made of a format whose "%@" placeholders take the values in turn: the format's own text
    // is escaped as a whole address (space, "^" and non-ASCII become "%XX", the query syntax stays), each
    // value as a component, so that nothing a user typed can act as query syntax.
    static std::string addressWithValues(std::string_view format, std::initializer_list<std::string_view> values);

    // Makes the request for the address with this model as its delegate and sends it on the framework's
    // queue. A reply the URL cache holds finishes the load before this returns.
    void sendIndexRequest(const std::string& address);

    // The "doc" dictionaries of the request's reply (see PlayerObject::documentsInReply); nothing when the
    // reply has no documents or is not an index reply. The pointers refer into the request's response.
    static std::optional<std::vector<const ns::Value*>> replyDocuments(const ns::Ref<fw::URLRequest>& request);
};
