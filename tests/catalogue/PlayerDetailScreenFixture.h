#pragma once
// The detail screen in tests: the page as the root of a navigation stack in a window, its view loaded
// (PlayerDetailPageFixture), and the page against a small server of the test's own on 127.0.0.1 that stands
// in for the detail service, the resolver, the image server, the online configuration and the advert
// service, which answers nothing useful (PlayerDetailScreenFixture). Main thread (the test thread).

#include "catalogue/PlayerDetailViewController.h"
#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PlayerObject;
namespace ui {
class Button;
class NavigationController;
class Window;
}

namespace catalogue_tests {

class PlayerDetailPageFixture : public testing_support::MainLoopFixture {
protected:
    // The screen, made and loaded on first use.
    const ns::Ref<PlayerDetailViewController>& screen();
    // Hands the record over, refreshes, and waits until no request is under way and the icon has arrived
    // or failed.
    void show(const ns::Ref<PlayerObject>& record);
    void waitUntilSettled();

    // Whether the loading overlay is on the screen's view.
    bool overlayShown();
    // The enabled states of the standard, high-definition and cache buttons.
    std::vector<bool> buttonStates();

    // Drops the screen and ends every request; a fixture calls it before the servers it owns stop.
    void endPage();

private:
    ns::Ref<ui::Window> m_window;
    ns::Ref<ui::NavigationController> m_navigation;
    ns::Ref<PlayerDetailViewController> m_screen;
};

class PlayerDetailScreenFixture : public PlayerDetailPageFixture {
protected:
    PlayerDetailScreenFixture();
    ~PlayerDetailScreenFixture() override;

    testing_support::HTTPTestServer& server() { return m_server; }

    // The detail service's answer for a video id (the query's "id"); other ids get a reply without sources.
    void setDetailReply(const std::string& assetId, const std::string& body, int status = 200);
    // The resolver's answer for a page (the query's "sourceUrl") with the flag (the query's "hd"); a page
    // without an answer gets a reply without "flvinfolist".
    void setResolverReply(const std::string& page, int definition, const std::string& body, int status = 200);
    // The same answer for both flags.
    void setResolverReply(const std::string& page, const std::string& body);
    // The online parameters from now on (absent values left out), fetched before this returns.
    void setOnlineParameters(const std::vector<std::pair<std::string, std::optional<std::string>>>& parameters);

    // A record with the texts shown on the page and an icon the image server has (set `iconServed` false
    // for an icon it does not have).
    ns::Ref<PlayerObject> video(const std::string& assetId, const std::string& name, bool iconServed = true);
    // A source page address on the server, with its own query.
    std::string page(const std::string& code, const std::string& assetId) const;
    // A play address on the server.
    std::string playAddress(const std::string& name) const;

    // The values of a query key the server received on a path, in order.
    std::vector<std::string> receivedQueryValues(const std::string& path, const std::string& key) const;

    // The tree-form bodies the services answer.
    static std::string detailXML(const std::vector<std::pair<std::string, std::string>>& sources);
    static std::string resolverXML(const std::vector<std::string>& addresses);

private:
    testing_support::HTTPTestServer::Reply answer(const testing_support::HTTPTestServer::Request& request);

    mutable std::mutex m_lock; // guards the two maps and m_onlineParameters (the server's threads read them)
    std::map<std::string, std::pair<int, std::string>> m_detailReplies;
    std::map<std::pair<std::string, std::string>, std::pair<int, std::string>> m_resolverReplies;
    std::string m_onlineParameters = "{}";
    int m_parameterRound = 0;
    testing_support::HTTPTestServer m_server;
};

} // namespace catalogue_tests
