// The choice of a video's source pages: the site codes of a detail reply against the standard and
// high-definition site orders the online parameters name.

#include "catalogue/PlayerSourceRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using Text = std::optional<std::string>;

// The page of a code, as the cases below write them.
std::string pageOf(const std::string& code)
{
    // Each page carries its own query, so a chosen page must come back with it whole.
    return "http://127.0.0.1/sites/" + code + "/play?vid=7&ep=1";
}

PlayerSourcePages sourcesOf(std::initializer_list<const char*> codes)
{
    // The sources keep the order given, which matters where no known code decides and the reply's
    // first source is taken.
    PlayerSourcePages sources;
    for (const char* code : codes)
        sources.emplace_back(code, pageOf(code));
    return sources;
}

struct ChoiceCase {
    const char* what;
    std::initializer_list<const char*> codes;
    // Rule names as the online parameters would give them; nullopt stands for an absent parameter.
    Text standardRule;
    Text highDefinitionRule;
    Text playerUrl;  // the code whose page is chosen
    Text playerHdUrl;
};

TEST(PlayerDetailSourceRules, CodesAndRuleNamesChooseThePages)
{
    // Absent, empty and unknown rule names all act as r1. In "no known code", vimeo and tudou are
    // in no order, so the reply's first source wins. In the last case dywang is in the order, so
    // it wins although tudou comes first. Where playerHdUrl is nullopt, the high-definition choice
    // (imgo or pptv) gave up its place instead of naming a page.
    const ChoiceCase cases[] = {
        { "r1 by default prefers qqlive", { "youku", "qqlive" }, std::nullopt, std::nullopt, "qqlive", "qqlive" },
        { "a rule name in capitals; YouKu absent, youku next", { "youku", "qqlive" }, "R5", std::nullopt, "youku", "qqlive" },
        { "imgo in high definition replaces the standard page", { "imgo", "sohu" }, std::nullopt, std::nullopt, "imgo", std::nullopt },
        { "the replaced standard page differs from its own choice", { "letv", "imgo" }, "r2", "r1", "imgo", std::nullopt },
        { "pptv in high definition plays in standard definition", { "pptv", "sina" }, "r3", "r3", "pptv", std::nullopt },
        { "both r4: sohu comes before pptv", { "pptv", "sohu" }, "r4", "r4", "sohu", "sohu" },
        { "no known code: the first source of the reply", { "vimeo", "tudou" }, "r2", "r6", "vimeo", "vimeo" },
        { "codes compare with their letter case", { "YOUKU", "Qqlive" }, std::nullopt, std::nullopt, "YOUKU", "YOUKU" },
        { "both spellings: YouKu first in r5", { "youku", "YouKu" }, "r5", "r5", "YouKu", "YouKu" },
        { "an unknown rule name is r1", { "letv", "funshion" }, "r7", "rule2", "funshion", "funshion" },
        { "an empty name is r1", { "letv", "qqlive" }, "", "", "qqlive", "qqlive" },
        { "r6 standard and r3 high definition", { "qiyi", "sohu", "letv" }, "r6", "r3", "sohu", "letv" },
        { "one source among unknown ones wins over order", { "tudou", "dywang" }, "r1", "r1", "dywang", "dywang" },
    };
    for (const ChoiceCase& test : cases) {
        SCOPED_TRACE(test.what);
        // ruleIndex turns "r3" or "R3" into index 2; choose takes the standard and high-definition
        // indexes separately.
        const auto choice = PlayerSourceRules::choose(sourcesOf(test.codes), PlayerSourceRules::ruleIndex(test.standardRule),
            PlayerSourceRules::ruleIndex(test.highDefinitionRule));
        EXPECT_EQ(choice.playerUrl, test.playerUrl ? Text(pageOf(*test.playerUrl)) : std::nullopt);
        EXPECT_EQ(choice.playerHdUrl, test.playerHdUrl ? Text(pageOf(*test.playerHdUrl)) : std::nullopt);
    }
}

TEST(PlayerDetailSourceRules, NoSourcesChooseNothing)
{
    // Without sources both pages stay empty, so the result equals a default-constructed choice.
    EXPECT_EQ(PlayerSourceRules::choose({}, 0, 0), PlayerPageChoice {});
}

// Every order lists each of the twelve codes once, so no known source is ever passed over.
TEST(PlayerDetailSourceRules, EveryOrderHoldsTheTwelveCodes)
{
    const auto& codes = PlayerSourceRules::siteCodes();
    const std::set<std::string_view> known(codes.begin(), codes.end());
    // A set of the codes having kSiteCount members shows the list holds no duplicate code.
    ASSERT_EQ(known.size(), PlayerSourceRules::kSiteCount);
    // Both tables are checked: each order's set of codes must equal the known set, so no order
    // leaves a known code out.
    for (const auto* rules : { &PlayerSourceRules::standardRules(), &PlayerSourceRules::highDefinitionRules() }) {
        for (const auto& order : *rules)
            EXPECT_EQ(std::set<std::string_view>(order.begin(), order.end()), known);
    }
}

// Each rule's own first site is what it picks when every site is listed, and the names pick the rules.
TEST(PlayerDetailSourceRules, EachRuleNameSelectsItsOrder)
{
    const auto& codes = PlayerSourceRules::siteCodes();
    PlayerSourcePages all;
    // Every known site is a source, so each rule must pick the first code of its own order.
    for (const auto code : codes)
        all.emplace_back(std::string(code), pageOf(std::string(code)));
    for (std::size_t rule = 0; rule < PlayerSourceRules::kRuleCount; ++rule) {
        // Both letter cases of each name r1 to rN must map to the same index.
        for (const char* prefix : { "r", "R" }) {
            const std::string name = prefix + std::to_string(rule + 1);
            SCOPED_TRACE(name);
            EXPECT_EQ(PlayerSourceRules::ruleIndex(name), rule);
            std::string code;
            // pick returns the chosen page and writes the chosen code through the pointer; both
            // are checked.
            EXPECT_EQ(PlayerSourceRules::pick(all, PlayerSourceRules::standardRules()[rule], &code),
                pageOf(std::string(PlayerSourceRules::standardRules()[rule].front())));
            EXPECT_EQ(code, PlayerSourceRules::standardRules()[rule].front());
        }
    }
}

} // namespace
