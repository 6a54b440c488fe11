#pragma once
// Finds where a video can be played, in two stages, for the detail screen:
// 1. the detail request asks the detail service for the video's source pages; one page is picked for
//    standard and one for high definition by the site orders the online parameters "player_parserule" and
//    "player_parsehdrule" name (PlayerSourceRules);
// 2. three resolver requests turn pages into play addresses, one address or a list of segments: the
//    standard page for standard play (flag 2), the standard page for high-definition play (flag 1), and the
//    high-definition page (the standard one when there is none) for offline caching (flag 1).
//
// Each resolver reply writes its address (standard play: playerRealUrl; the other two: playerRealHdUrl) or
// its segments (playerRealUrls, whichever kind wrote them last) and tells the delegate whether it gave
// something to play; a reply without "flvinfolist" tells nothing. A detail reply that names sources tells
// the delegate it was read, after the resolver requests are sent. A page that is missing or empty is not
// sent to the resolver. Failed and cancelled requests change nothing.
//
// resolve() starts over: the requests of the previous video are cancelled and every page and address is
// forgotten first, so that a reply served from the URL cache (which finishes inside the send) never finds
// the previous video's values, and a late reply of the previous video is ignored. A request that goes to the
// network also clears its own fields when it starts. Requests use the framework's queue and URL cache:
// detail replies answer again for 86400 s and resolver replies for 10800 s while a network is available,
// any cached reply without one.
//
// The delegate is not retained. Main thread only.

#include "catalogue/PlayerAddressResolverDelegate.h"
#include "foundation/Object.h"
#include "framework/URLRequestDelegate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlayerObject;

class PlayerAddressResolver : public ns::Object, public fw::URLRequestDelegate {
public:
    // The user info of the four requests.
    static constexpr const char* kDetailRequest = "playerdetail";
    static constexpr const char* kVideoRequest = "playervideo";
    static constexpr const char* kHdVideoRequest = "playerhdvideo";
    static constexpr const char* kDownloadRequest = "playerdownload";
    // Seconds a reply may answer again from the URL cache while a network is available.
    static constexpr double kDetailExpirationAge = 86400;
    static constexpr double kResolverExpirationAge = 10800;

    ~PlayerAddressResolver() override;

    ns::Ref<PlayerAddressResolverDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const ns::Ref<PlayerAddressResolverDelegate>& delegate) { m_delegate = delegate; }

    // Forgets the previous video and sends the detail request of this one.
    void resolve(const PlayerObject& record);
    // Forgets the pages, the addresses and the requests under way.
    void reset();

    // The standard-definition and high-definition source pages.
    const std::optional<std::string>& playerUrl() const { return m_playerUrl; }
    const std::optional<std::string>& playerHdUrl() const { return m_playerHdUrl; }
    // The single play addresses: standard play; high-definition play and offline caching.
    const std::optional<std::string>& playerRealUrl() const { return m_playerRealUrl; }
    const std::optional<std::string>& playerRealHdUrl() const { return m_playerRealHdUrl; }
    // The segments of the reply that last gave a list.
    const std::optional<std::vector<std::string>>& playerRealUrls() const { return m_playerRealUrls; }
    // The requests under way.
    std::size_t loadingRequestCount() const { return m_loadingRequests.size(); }

    // fw::URLRequestDelegate.
    void requestDidStartLoad(const ns::Ref<fw::URLRequest>& request) override;
    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request) override;
    void didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error) override;
    void requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request) override;

private:
    using Purpose = PlayerAddressResolverDelegate::Purpose;

    void loadPlayerVideo();
    void loadPlayerHdVideo();
    void loadPlayerDownload(std::uint32_t definition);
    void sendRequest(const char* kind, const std::string& address, double expirationAge);
    // Whether the request is one still awaited; it is forgotten either way.
    bool takeLoadingRequest(const ns::Ref<fw::URLRequest>& request);
    void readDetailReply(const ns::Value& root);
    void readResolverReply(Purpose purpose, const ns::Value& root);

    ns::Weak<PlayerAddressResolverDelegate> m_delegate;
    std::optional<std::string> m_playerUrl;
    std::optional<std::string> m_playerHdUrl;
    std::optional<std::string> m_playerRealUrl;
    std::optional<std::string> m_playerRealHdUrl;
    std::optional<std::vector<std::string>> m_playerRealUrls;
    // Sent for the current video and not yet finished, failed or cancelled.
    std::vector<ns::Ref<fw::URLRequest>> m_loadingRequests;
};
