/*
 * Runs a detail screen against a test HTTP server that answers the detail, resolver and
 * online-parameter paths from tables of canned replies, keyed by query values taken from each
 * request. Tests fill those tables with setDetailReply, setResolverReply or setOnlineParameters,
 * build a record with video, and then call show. show sets the record, refreshes the page and
 * spins the main loop until no resolver request is loading and the icon has stopped loading. The
 * server's handler and the tests share the reply tables and the online parameters under one mutex.
 * endPage drops the screen, its navigation controller and window, and resets the shared instances;
 * the destructor calls it.
 */
#include "PlayerDetailScreenFixture.h"

#include "CatalogueScreens.h"
#include "catalogue/PlayerObject.h"
#include "device/Settings.h"
#include "foundation/SharedInstance.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"
#include "framework/ImageView.h"
#include "sdk/Analytics.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "uikit/PNGWriter.h"
#include "uikit/Window.h"

namespace catalogue_tests {

namespace {

// The three paths the constructor routes to answer. queryValue keys the canned replies by values
// taken from these requests.
constexpr const char* kDetailPath = "/webservice/iplaydetail_new.jsp";
constexpr const char* kResolverPath = "/ivideocatServlet";
constexpr const char* kOnlineConfigPath = "/analytics/onlineconfig";

// The value of a query key of a request's target, unescaped; empty when absent.
std::string queryValue(const std::string& target, const std::string& key)
{
    const auto question = target.find('?');
    if (question == std::string::npos)
        return {};
    for (const auto& pair : ns::split(target.substr(question + 1), "&")) {
        const auto equals = pair.find('=');
        if (equals != std::string::npos && pair.substr(0, equals) == key)
            return ns::stringByReplacingPercentEscapesUsingEncoding(pair.substr(equals + 1));
    }
    return {};
}

std::string iconPath(const std::string& assetId)
{
    return "/icons/" + assetId + ".png";
}

} // namespace

PlayerDetailScreenFixture::PlayerDetailScreenFixture()
{
    // All three paths share one handler, which tells them apart by path.
    for (const char* path : { kDetailPath, kResolverPath, kOnlineConfigPath })
        m_server.get(path, [this](const testing_support::HTTPTestServer::Request& request) { return answer(request); });
    auto& settings = device::Settings::shared();
    // The server's root address becomes ServicesBase, so the detail and resolver addresses the
    // page builds reach this server.
    settings.setValue("ServicesBase", ns::Value(m_server.url("")));
    settings.setValue("ImageServiceAddress", ns::Value("/spiderImageServer"));
    sdk::Analytics::startWithAppkey("0123456789abcdef01234567");
}

PlayerDetailScreenFixture::~PlayerDetailScreenFixture()
{
    endPage();
}

// The online-parameter path returns the current JSON. The detail path looks up its reply by the id
// value. Any other path can only be the resolver, whose reply is looked up by the sourceUrl and hd
// pair. A lookup with no match still answers 200 with a reply that the readers treat as nothing.
testing_support::HTTPTestServer::Reply PlayerDetailScreenFixture::answer(const testing_support::HTTPTestServer::Request& request)
{
    std::lock_guard guard(m_lock);
    if (request.path == kOnlineConfigPath)
        return testing_support::HTTPTestServer::reply(m_onlineParameters);
    // A detail reply whose asset has no playurls, which the reader treats as no reply.
    std::pair<int, std::string> found { 200, "<detail><asset/></detail>" };
    if (request.path == kDetailPath) {
        const auto reply = m_detailReplies.find(queryValue(request.target, "id"));
        if (reply != m_detailReplies.end())
            found = reply->second;
    } else {
        // A video element without flvinfolist, which the resolver reader also treats as no reply.
        found = { 200, "<video/>" };
        const auto reply = m_resolverReplies.find({ queryValue(request.target, "sourceUrl"), queryValue(request.target, "hd") });
        if (reply != m_resolverReplies.end())
            found = reply->second;
    }
    return testing_support::HTTPTestServer::reply(found.second, found.first, { { "Content-Type", "text/xml; charset=utf-8" } });
}

void PlayerDetailScreenFixture::setDetailReply(const std::string& assetId, const std::string& body, int status)
{
    std::lock_guard guard(m_lock);
    // Setting the same id again replaces the earlier reply.
    m_detailReplies[assetId] = { status, body };
}

void PlayerDetailScreenFixture::setResolverReply(const std::string& page, int definition, const std::string& body, int status)
{
    std::lock_guard guard(m_lock);
    // The definition is stored as decimal text because the lookup compares it with the hd query
    // value, which is text.
    m_resolverReplies[{ page, std::to_string(definition) }] = { status, body };
}

void PlayerDetailScreenFixture::setResolverReply(const std::string& page, const std::string& body)
{
    // Covers both definitions: hd=1 (high) and hd=2 (standard).
    setResolverReply(page, 1, body);
    setResolverReply(page, 2, body);
}

void PlayerDetailScreenFixture::setOnlineParameters(const std::vector<std::pair<std::string, std::optional<std::string>>>& parameters)
{
    // A new round value is added to every set of parameters, so the wait below can tell fresh
    // parameters from stale ones. For example, the second call waits until "round" reads "2".
    const std::string round = std::to_string(++m_parameterRound);
    auto all = parameters;
    all.emplace_back("round", round);
    {
        std::lock_guard guard(m_lock);
        m_onlineParameters = onlineParametersJSON(all);
    }
    sdk::Analytics::updateOnlineConfig();
    spinUntil([&] { return sdk::Analytics::getConfigParams("round") == round; }, "the online parameters");
}

// Builds a record whose values are derived from the asset id. Its icon is served from the image
// path only when iconServed is set; otherwise no route exists for the icon.
ns::Ref<PlayerObject> PlayerDetailScreenFixture::video(const std::string& assetId, const std::string& name, bool iconServed)
{
    auto record = ns::alloc<PlayerObject>();
    record->setAssetId(assetId);
    record->setAssetIdx(std::string("1"));
    record->setAssetIdt(assetId + "01");
    record->setAssetKey("key-" + assetId);
    record->setAssetType(std::string("10"));
    record->setAssetName(name);
    record->setAssetActor(std::string("甲/乙/丙/丁"));
    record->setAssetDirector(std::string("导演" + assetId));
    record->setAssetYear(std::string("2012"));
    record->setCategoryName(std::string("剧情"));
    record->setAssetRegion(std::string("内地"));
    record->setAssetVote(std::string("1.7"));
    record->setClickTotal(std::string("321"));
    record->setDescription(std::string("故事" + assetId));
    record->setIconUrl(iconPath(assetId));
    if (iconServed) {
        // The colour depends on the id's length, so ids of different lengths give icons that look
        // different.
        const auto bytes = ui::PNGWriter::opaque(30, 40, 200, static_cast<std::uint8_t>(assetId.size() * 20), 40);
        const std::string png(bytes.begin(), bytes.end());
        m_server.get("/spiderImageServer" + iconPath(assetId), [png](const testing_support::HTTPTestServer::Request&) {
            return testing_support::HTTPTestServer::reply(png, 200, { { "Content-Type", "image/png" } });
        });
    }
    return record;
}

// Example: page(code, "7") gives the server address followed by "/sites/<code>/play?vid=7&ep=1".
std::string PlayerDetailScreenFixture::page(const std::string& code, const std::string& assetId) const
{
    return m_server.url("/sites/" + code + "/play?vid=" + assetId + "&ep=1");
}

std::string PlayerDetailScreenFixture::playAddress(const std::string& name) const
{
    return m_server.url("/videos/" + name);
}

// The screen is created on the first call, as the root of a navigation controller inside a 320×480
// key window. Calling view() loads it at once. The returned reference stays valid until endPage
// clears the member.
const ns::Ref<PlayerDetailViewController>& PlayerDetailPageFixture::screen()
{
    if (!m_screen) {
        m_screen = std::dynamic_pointer_cast<PlayerDetailViewController>(ns::alloc<PlayerDetailViewController>()->init());
        m_navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(m_screen);
        m_window = ns::alloc<ui::Window>();
        m_window->initWithFrame(ui::Rect(0, 0, 320, 480));
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        m_screen->view();
    }
    return m_screen;
}

void PlayerDetailPageFixture::show(const ns::Ref<PlayerObject>& record)
{
    // The record has to be set before the refresh, which builds the detail request from it.
    screen()->setPlayerObject(record);
    screen()->refreshPlayerDetail();
    waitUntilSettled();
}

void PlayerDetailPageFixture::waitUntilSettled()
{
    const auto& page = screen();
    // The page counts as settled once the resolver has no loading request and the icon view has
    // stopped loading.
    spinUntil([&] { return page->resolver()->loadingRequestCount() == 0 && !page->iconthumbview()->isLoading(); },
        "the requests of the detail page");
}

bool PlayerDetailPageFixture::overlayShown()
{
    // The overlay counts as shown only when it exists and is attached directly to the screen's
    // view.
    const auto& overlay = screen()->loadingView();
    return overlay && overlay->superview() == screen()->view();
}

std::vector<bool> PlayerDetailPageFixture::buttonStates()
{
    const auto& page = screen();
    // The same order the tests' expected vectors use.
    return { page->favoritebutton()->isEnabled(), page->playingbutton()->isEnabled(), page->downloadbutton()->isEnabled() };
}

void PlayerDetailPageFixture::endPage()
{
    // The screen and its requests end before the servers do.
    m_screen = nullptr;
    m_navigation = nullptr;
    m_window = nullptr;
    // Reset after the screen goes, so a new page starts with fresh shared objects.
    ns::resetSharedInstancesForTesting();
}

// One value per recorded request on the path, in the order requests() lists them. A request
// without the key contributes an empty string.
std::vector<std::string> PlayerDetailScreenFixture::receivedQueryValues(const std::string& path, const std::string& key) const
{
    std::vector<std::string> values;
    for (const auto& request : m_server.requests()) {
        if (request.path == path)
            values.push_back(queryValue(request.target, key));
    }
    return values;
}

std::string PlayerDetailScreenFixture::detailXML(const std::vector<std::pair<std::string, std::string>>& sources)
{
    std::string playurls;
    for (const auto& [code, url] : sources)
        playurls += "<playurl><url><![CDATA[" + url + "]]></url><resourcecode>" + code + "</resourcecode></playurl>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><detail><asset><playurls>" + playurls + "</playurls></asset></detail>";
}

std::string PlayerDetailScreenFixture::resolverXML(const std::vector<std::string>& addresses)
{
    std::string urls;
    for (const auto& address : addresses)
        urls += "<flvurl><![CDATA[" + address + "]]></flvurl>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><video><flvinfolist>" + urls + "</flvinfolist></video>";
}

} // namespace catalogue_tests
