// The URL map: route modes, placeholders, specificity, the catch-all, queries, and refused patterns and
// texts.

#include "NavigatorFixture.h"
#include "foundation/Log.h"
#include "framework/URLMap.h"

#include <gtest/gtest.h>

namespace framework_tests {
namespace {

// Each test gets this map with a catch-all, two shared routes, one plain route and two routes with
// a flip transition. Two of the routes take their first placeholder component into PageScreen's
// initialiser.
class URLMapTest : public NavigatorFixture {
protected:
    URLMapTest()
    {
        // "*" is registered first, yet the tests below show it answers only texts that no other
        // pattern matches. That includes other schemes, so the order of registration does not
        // decide the match.
        EXPECT_TRUE(map().from("*", ns::Class::of<OtherScreen>()));
        // A shared route keeps one object per looked-up text: the same text twice gives one
        // object, while a different component such as 2 and then 3 gives two.
        EXPECT_TRUE(map().fromShared("tt://appProductView/(initWithAppPage:)", ns::Class::of<PageScreen>()));
        EXPECT_TRUE(map().fromShared("tt://playerDetailView", ns::Class::of<RoutedScreen>()));
        // A plain route builds a new object on every lookup.
        EXPECT_TRUE(map().from("tt://favoriteView", ns::Class::of<RoutedScreen>()));
        // A route with a transition is not shared: each lookup builds a new object, and
        // transitionForURL reports the flip for it.
        EXPECT_TRUE(map().fromTransition("tt://settingView", ns::Class::of<RoutedScreen>(), ui::ViewAnimationTransition::FlipFromLeft));
        EXPECT_TRUE(map().fromTransition("tt://categoryView/(initWithAppPage:)", ns::Class::of<PageScreen>(), ui::ViewAnimationTransition::FlipFromRight));
    }
};

TEST_F(URLMapTest, RouteModesDecideWhetherTwoLookupsShareOneObject)
{
    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    // Trace: "collectView" matches no route and falls to "*", which was registered with from and
    // so is not shared. Its pair of lookups therefore gives two objects.
    const Case cases[] = {
        { "tt://appProductView/2", "tt://appProductView/2", true },
        { "tt://appProductView/2", "tt://appProductView/3", false },
        { "tt://playerDetailView", "tt://playerDetailView", true },
        { "tt://favoriteView", "tt://favoriteView", false },
        { "tt://settingView", "tt://settingView", false },
        { "tt://collectView", "tt://collectView", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        const auto first = map().objectForURL(c.first);
        const auto second = map().objectForURL(c.second);
        // Both lookups must give an object first, so two null results can never pass as "the same
        // object".
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first == second, c.same);
    }
}

TEST_F(URLMapTest, RoutesAnswerModeTransitionAndTheirClass)
{
    struct Case {
        const char* text;
        bool shared;
        ui::ViewAnimationTransition transition;
        std::string className;
    };
    // The http text has another scheme and no route of its own, so it also ends at the catch-all.
    const Case cases[] = {
        { "tt://appProductView/4", true, ui::ViewAnimationTransition::None, "PageScreen" },
        { "tt://settingView", false, ui::ViewAnimationTransition::FlipFromLeft, "RoutedScreen" },
        { "tt://categoryView/7", false, ui::ViewAnimationTransition::FlipFromRight, "PageScreen" },
        { "tt://favoriteView", false, ui::ViewAnimationTransition::None, "RoutedScreen" },
        { "tt://unregistered", false, ui::ViewAnimationTransition::None, "OtherScreen" },
        { "http://127.0.0.1/page.html", false, ui::ViewAnimationTransition::None, "OtherScreen" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(map().isShared(c.text), c.shared);
        EXPECT_EQ(map().transitionForURL(c.text), c.transition);
        const auto object = map().objectForURL(c.text);
        ASSERT_TRUE(object);
        // The class name is matched as a substring, so only the listed class name has to appear in
        // what className() reports.
        EXPECT_NE(object->className().find(c.className), std::string::npos) << object->className();
    }
}

TEST_F(URLMapTest, PlaceholderTextAndQueryReachTheInitialisers)
{
    // The placeholder receives the component still percent-encoded, and the query does not reach
    // it.
    auto page = std::dynamic_pointer_cast<PageScreen>(map().objectForURL("tt://categoryView/%E4%B8%AD?x=1"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->page, "%E4%B8%AD");

    auto screen = std::dynamic_pointer_cast<RoutedScreen>(map().objectForURL("tt://favoriteView?x=1&name=a%20b&flag#top"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigatorURL, "tt://favoriteView?x=1&name=a%20b&flag#top");
    // The query is decoded, so "a%20b" becomes "a b". A key without "=" maps to empty text, the
    // "#top" fragment is left out of the query, and navigatorURL keeps the whole text as given.
    EXPECT_EQ(screen->query, (ns::Dictionary { { "x", ns::Value("1") }, { "name", ns::Value("a b") }, { "flag", ns::Value("") } }));

    // Values given with the lookup take the place of the text's own query.
    auto given = std::dynamic_pointer_cast<RoutedScreen>(map().objectForURL("tt://favoriteView?x=1", { { "y", ns::Value(2) } }));
    ASSERT_TRUE(given);
    EXPECT_EQ(given->query, (ns::Dictionary { { "y", ns::Value(2) } }));
}

TEST_F(URLMapTest, TheMostSpecificPatternWinsWhateverTheOrder)
{
    // Both routes are added after the fixture's routes. At the same position, a literal component
    // beats a placeholder.
    ASSERT_TRUE(map().from("tt://appProductView/top", ns::Class::of<RoutedScreen>()));
    ASSERT_TRUE(map().from("tt://(initWithAppPage:)/top", ns::Class::of<PageScreen>()));
    EXPECT_TRUE(std::dynamic_pointer_cast<RoutedScreen>(map().objectForURL("tt://appProductView/top")));
    // "5" is not the literal "top", so only the placeholder route matches that text.
    EXPECT_TRUE(std::dynamic_pointer_cast<PageScreen>(map().objectForURL("tt://appProductView/5")));
    // No literal host matches "elsewhere", so the pattern with the host placeholder answers and
    // passes the host text to the page.
    auto byHost = std::dynamic_pointer_cast<PageScreen>(map().objectForURL("tt://elsewhere/top"));
    ASSERT_TRUE(byHost);
    EXPECT_EQ(byHost->page, "elsewhere");
    // The scheme is compared without regard to letter case; components are not.
    EXPECT_TRUE(map().isShared("TT://appProductView/1"));
    // "APPPRODUCTVIEW" does not match the shared route, so the text ends at the catch-all, which
    // is not shared.
    EXPECT_FALSE(map().isShared("tt://APPPRODUCTVIEW/1"));
}

TEST_F(URLMapTest, SharedObjectsAreKeptUntilRemoved)
{
    // Asking for an existing object never builds one.
    EXPECT_FALSE(map().existingObjectForURL("tt://playerDetailView"));
    const auto detail = map().objectForURL("tt://playerDetailView");
    EXPECT_EQ(map().existingObjectForURL("tt://playerDetailView"), detail);
    // removeAllObjects drops the kept shared objects, so the next lookup builds a new one.
    map().removeAllObjects();
    EXPECT_FALSE(map().existingObjectForURL("tt://playerDetailView"));
    EXPECT_NE(map().objectForURL("tt://playerDetailView"), detail);
}

TEST_F(URLMapTest, MalformedPatternsAreRefusedWithALogLine)
{
    // Refused forms: empty text, unbalanced or misplaced parentheses, text before a placeholder,
    // another initialiser name, two placeholders, an empty placeholder, no scheme, and a query in
    // the pattern.
    const char* patterns[] = {
        "",
        "tt://appProductView/(initWithAppPage:",
        "tt://appProductView/initWithAppPage:)",
        "tt://appProductView/x(initWithAppPage:)",
        "tt://appProductView/(initWithMissing:)",
        "tt://(initWithAppPage:)/(initWithAppPage:)",
        "tt://appProductView/()",
        "no scheme here",
        "tt://view?x=1",
    };
    for (const auto* pattern : patterns) {
        SCOPED_TRACE(pattern);
        // A capture is made for each pattern, so each refusal must log its own line.
        ns::LogCapture log;
        EXPECT_FALSE(map().fromShared(pattern, ns::Class::of<PageScreen>()));
        EXPECT_TRUE(log.contains("refused"));
    }
    // The table still answers as before.
    EXPECT_TRUE(std::dynamic_pointer_cast<PageScreen>(map().objectForURL("tt://appProductView/1")));
}

TEST_F(URLMapTest, TextsThatAreNotURLsOrFailToInitialiseGiveNothing)
{
    // Texts without a usable scheme: an empty text, no "://", an empty scheme, a scheme starting
    // with a digit, a space inside the scheme, and a bare colon.
    for (const char* text : { "", "appProductView/1", "://x", "1tt://x", "tt x://y", ":" }) {
        SCOPED_TRACE(text);
        ns::LogCapture log;
        EXPECT_FALSE(map().objectForURL(text));
        EXPECT_TRUE(log.contains("not a URL"));
    }

    // RefusingScreen's initialiser answers nothing. The lookup then gives null, logs it, and keeps
    // nothing even though the route is shared.
    ASSERT_TRUE(map().fromShared("tt://refusing", ns::Class::of<RefusingScreen>()));
    ns::LogCapture log;
    EXPECT_FALSE(map().objectForURL("tt://refusing"));
    EXPECT_TRUE(log.contains("answered nothing"));
    EXPECT_FALSE(map().existingObjectForURL("tt://refusing"));
}

TEST_F(URLMapTest, WithoutACatchAllAnUnmatchedTextGivesNothing)
{
    // A map of its own without "*", so an unmatched text has no fallback.
    auto own = ns::alloc<fw::URLMap>();
    ASSERT_TRUE(own->from("tt://favoriteView", ns::Class::of<RoutedScreen>()));
    ns::LogCapture log;
    // The pattern has one component, and the text has two, so the pattern does not match.
    EXPECT_FALSE(own->objectForURL("tt://favoriteView/extra"));
    EXPECT_TRUE(log.contains("no route"));
}

TEST(URLMapParse, SplitsSchemeComponentsAndQuery)
{
    // The scheme comes back lowercased. Empty components from "//" and the trailing "/" are
    // dropped, "host:80" stays one component, and the fragment is cut from the query.
    const auto url = fw::URLMap::parse("HTTP://host:80/a//b/?q=1#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "http");
    EXPECT_EQ(url->components, (std::vector<std::string> { "host:80", "a", "b" }));
    EXPECT_EQ(url->query, "q=1");
    // Without "//", the text after the scheme's colon and before the query becomes the only
    // component.
    const auto mail = fw::URLMap::parse("mailto:someone@example.com?subject=x");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->components, (std::vector<std::string> { "someone@example.com" }));
    // The "&&" pair yields no entry, "b" maps to empty text, and the invalid escape "%zz" is kept
    // as written. An empty key is accepted.
    EXPECT_EQ(fw::URLMap::parseQuery("a=1&&b&c=%zz&=v"),
        (ns::Dictionary { { "", ns::Value("v") }, { "a", ns::Value("1") }, { "b", ns::Value("") }, { "c", ns::Value("%zz") } }));
}

} // namespace
} // namespace framework_tests
