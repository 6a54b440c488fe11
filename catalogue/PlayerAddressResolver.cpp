/*
 * Resolves a video's playable addresses in two stages. A detail request yields the player page,
 * either the single source or the one the online parse rules choose. Resolver requests for
 * standard, high-definition and download then turn that page into real addresses. Each request
 * carries its kind as text user info and stays in m_loadingRequests until it ends. Callbacks for
 * requests missing from that list are ignored. Each finished reply is read by its kind, and the
 * delegate then hears whether the result is playable.
 */
#include "catalogue/PlayerAddressResolver.h"

#include "catalogue/PlayerDetailAddresses.h"
#include "catalogue/PlayerDetailReplies.h"
#include "catalogue/PlayerObject.h"
#include "catalogue/PlayerSourceRules.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestCachePolicy.h"
#include "framework/URLXMLResponse.h"
#include "sdk/Analytics.h"
#include "system/DeviceReachability.h"

#include <algorithm>

namespace {

std::string playerRequestKind(const fw::URLRequest& request)
{
    const ns::Value& info = request.userInfo();
    // A request without text user info has an empty kind, which matches none of the kinds.
    return info.isText() ? info.asText() : std::string {};
}

bool hasPlayerPage(const std::optional<std::string>& page)
{
    // An empty page counts as none, so no resolver request is sent for it.
    return page && !page->empty();
}

} // namespace

// Requests still under way go on without this resolver: they hold it weakly, so they call nothing here.
PlayerAddressResolver::~PlayerAddressResolver()
{
    for (const auto& request : m_loadingRequests)
        request->cancel();
}

void PlayerAddressResolver::resolve(const PlayerObject& record)
{
    // Every earlier request is cancelled and every address forgotten before the new detail request
    // goes out.
    reset();
    sendRequest(kDetailRequest, playerDetailAddress(record), kDetailExpirationAge);
}

void PlayerAddressResolver::reset()
{
    // Taken out first: a cancellation may be told at once and must find nothing left to forget.
    const auto requests = std::move(m_loadingRequests);
    // A moved-from vector's contents are unspecified, so it is emptied explicitly before any
    // cancellation can look into it.
    m_loadingRequests.clear();
    for (const auto& request : requests)
        request->cancel();
    m_playerUrl.reset();
    m_playerHdUrl.reset();
    m_playerRealUrl.reset();
    m_playerRealHdUrl.reset();
    m_playerRealUrls.reset();
}

void PlayerAddressResolver::loadPlayerVideo()
{
    if (hasPlayerPage(m_playerUrl))
        sendRequest(kVideoRequest, playerResolverAddress(*m_playerUrl, kPlayerStandardDefinition), kResolverExpirationAge);
}

void PlayerAddressResolver::loadPlayerHdVideo()
{
    if (hasPlayerPage(m_playerUrl))
        sendRequest(kHdVideoRequest, playerResolverAddress(*m_playerUrl, kPlayerHighDefinition), kResolverExpirationAge);
}

void PlayerAddressResolver::loadPlayerDownload(std::uint32_t definition)
{
    // Without a high-definition page the standard page is used, and it is remembered as the
    // high-definition page from then on.
    if (!m_playerHdUrl)
        m_playerHdUrl = m_playerUrl;
    if (hasPlayerPage(m_playerHdUrl))
        sendRequest(kDownloadRequest, playerResolverAddress(*m_playerHdUrl, definition), kResolverExpirationAge);
}

void PlayerAddressResolver::sendRequest(const char* kind, const std::string& address, double expirationAge)
{
    auto request = fw::URLRequest::requestWithURL(address, self<PlayerAddressResolver>());
    request->setUserInfo(ns::Value(kind));
    request->setCharsetForMultipart(fw::URLRequest::kUTF8StringEncoding);
    request->setCachePolicy(fw::kURLRequestCachePolicyDefault);
    // Offline, the stored reply never expires, so the URL cache can still answer without a
    // network.
    request->setCacheExpirationAge(sys::DeviceReachability::isNetworkAvailable() ? expirationAge : fw::kURLCacheNeverExpires);
    auto response = ns::alloc<fw::URLXMLResponse>();
    response->setFeedMode(true);
    request->setResponse(response);
    // Awaited from before the send: a reply from the URL cache finishes inside it.
    m_loadingRequests.push_back(request);
    request->send();
}

bool PlayerAddressResolver::takeLoadingRequest(const ns::Ref<fw::URLRequest>& request)
{
    // Only this exact request matches, and only its first entry is removed.
    const auto found = std::find(m_loadingRequests.begin(), m_loadingRequests.end(), request);
    if (found == m_loadingRequests.end())
        return false;
    m_loadingRequests.erase(found);
    return true;
}

void PlayerAddressResolver::requestDidStartLoad(const ns::Ref<fw::URLRequest>& request)
{
    // Only awaited requests clear anything, so one already cancelled by reset cannot wipe
    // addresses set since.
    if (std::find(m_loadingRequests.begin(), m_loadingRequests.end(), request) == m_loadingRequests.end())
        return;
    const std::string kind = playerRequestKind(*request);
    // Starting a load forgets the addresses it will replace. A load that then fails leaves them
    // empty rather than stale.
    if (kind == kDetailRequest) {
        m_playerUrl.reset();
        m_playerHdUrl.reset();
    } else if (kind == kVideoRequest) {
        m_playerRealUrl.reset();
        m_playerRealUrls.reset();
    } else if (kind == kHdVideoRequest || kind == kDownloadRequest) {
        m_playerRealHdUrl.reset();
        m_playerRealUrls.reset();
    }
}

void PlayerAddressResolver::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    // A reply whose request is no longer awaited is dropped before it is read.
    if (!takeLoadingRequest(request))
        return;
    auto response = std::dynamic_pointer_cast<fw::URLXMLResponse>(request->response());
    // A response that is not XML is ignored, and the request is already forgotten.
    if (!response)
        return;
    const std::string kind = playerRequestKind(*request);
    if (kind == kDetailRequest)
        readDetailReply(response->rootObject());
    else if (kind == kVideoRequest)
        readResolverReply(Purpose::StandardPlay, response->rootObject());
    else if (kind == kHdVideoRequest)
        readResolverReply(Purpose::HighDefinitionPlay, response->rootObject());
    else if (kind == kDownloadRequest)
        readResolverReply(Purpose::OfflineCache, response->rootObject());
}

void PlayerAddressResolver::didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error)
{
    (void)error;
    takeLoadingRequest(request);
}

void PlayerAddressResolver::requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request)
{
    takeLoadingRequest(request);
}

void PlayerAddressResolver::readDetailReply(const ns::Value& root)
{
    // An unreadable detail reply sends no follow-up requests and tells the delegate nothing.
    auto reply = readPlayerDetailReply(root);
    if (!reply)
        return;
    if (reply->singleSource) {
        m_playerUrl = std::move(reply->singlePage);
    } else {
        const auto choice = PlayerSourceRules::choose(reply->sources,
            PlayerSourceRules::ruleIndex(sdk::Analytics::getConfigParams("player_parserule")),
            PlayerSourceRules::ruleIndex(sdk::Analytics::getConfigParams("player_parsehdrule")));
        // Only the pages the rules picked are set. A missing pick leaves the field as cleared when
        // the load started.
        if (choice.playerUrl)
            m_playerUrl = choice.playerUrl;
        if (choice.playerHdUrl)
            m_playerHdUrl = choice.playerHdUrl;
    }
    // A reply from the URL cache finishes inside its send: the delegate hears of this reply after them.
    loadPlayerVideo();
    loadPlayerHdVideo();
    // Asks for the download at high definition. loadPlayerDownload falls back to the standard page
    // when no high-definition page was chosen.
    loadPlayerDownload(kPlayerHighDefinition);
    if (auto delegate = m_delegate.lock())
        delegate->resolverDidReadDetail();
}

void PlayerAddressResolver::readResolverReply(Purpose purpose, const ns::Value& root)
{
    auto reply = readPlayerResolverReply(root);
    if (!reply)
        return;
    switch (reply->shape) {
    case PlayerResolverReply::Shape::Single:
        (purpose == Purpose::StandardPlay ? m_playerRealUrl : m_playerRealHdUrl) = reply->address;
        break;
    case PlayerResolverReply::Shape::Segments:
        // All purposes share this field, so the latest segmented reply replaces any earlier one.
        m_playerRealUrls = reply->segments;
        break;
    // With no address the fields stay as they were, yet the delegate is still told below.
    case PlayerResolverReply::Shape::NoAddress:
        break;
    }
    // The delegate is held weakly; one already gone hears nothing.
    if (auto delegate = m_delegate.lock())
        delegate->resolverDidResolve(purpose, reply->isPlayable());
}
