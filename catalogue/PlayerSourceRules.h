#pragma once
// The choice of a video's source page. The detail reply lists the source sites that carry a video, each by
// its site code with the page address on that site; a site-priority rule is an order of the twelve known
// codes, and the first code of the order that the reply lists gives the page. There are six rules for
// standard definition and six for high definition, picked by name ("r1" to "r6", any letter case) from the
// online configuration; an absent or unknown name picks "r1".
//
// In every high-definition rule the sites "imgo" and "pptv" are special: their page is played in standard
// definition, so a high-definition choice that lands on one of them replaces the standard page and leaves
// the high-definition page unset. When the reply lists none of the twelve codes, both choices take the first
// source in the reply's order. Pure functions; any thread.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The sources of a reply in its order: site code and page address, each code once.
using PlayerSourcePages = std::vector<std::pair<std::string, std::string>>;

// The chosen pages: `playerUrl` the standard-definition page, `playerHdUrl` the high-definition one.
struct PlayerPageChoice {
    std::optional<std::string> playerUrl;
    std::optional<std::string> playerHdUrl;

    bool operator==(const PlayerPageChoice&) const = default;
};

struct PlayerSourceRules {
    static constexpr std::size_t kSiteCount = 12;
    static constexpr std::size_t kRuleCount = 6;
    using Order = std::array<std::string_view, kSiteCount>;

    // The twelve site codes, compared exactly (letter case included).
    static const Order& siteCodes();
    // The orders of "r1" to "r6", by index 0 to 5.
    static const std::array<Order, kRuleCount>& standardRules();
    static const std::array<Order, kRuleCount>& highDefinitionRules();

    // The index of the rule a configuration value names: "r1" to "r6" in any letter case; 0 otherwise.
    static std::size_t ruleIndex(const std::optional<std::string>& name);

    // The page the order picks: the first code of the order that the sources list; when none is listed, the
    // first source; nothing when there are no sources. `code` receives the code the page was found under.
    static std::optional<std::string> pick(const PlayerSourcePages& sources, const Order& order,
        std::string* code = nullptr);

    // Both choices, standard first, then high definition (which may replace the standard page).
    static PlayerPageChoice choose(const PlayerSourcePages& sources, std::size_t standardRule, std::size_t highDefinitionRule);
};
