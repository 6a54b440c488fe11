/*
 * Holds the site-priority tables and turns a reply's source list into the standard and
 * high-definition page choices. The tables are function-local statics, built on first use and
 * returned by reference. choose calls pick twice, once with a standard order and once with a
 * high-definition order, and the second pick may overwrite the first.
 */
#include "catalogue/PlayerSourceRules.h"

#include "foundation/Text.h"

#include <algorithm>

const PlayerSourceRules::Order& PlayerSourceRules::siteCodes()
{
    // Both "YouKu" and "youku" are listed because codes match exactly, so each letter case counts
    // as a separate site.
    static const Order codes { "qqlive", "funshion", "letv", "qiyi", "pptv", "dywang", "sohu", "youku", "YouKu",
        "sina", "bugu", "imgo" };
    return codes;
}

const std::array<PlayerSourceRules::Order, PlayerSourceRules::kRuleCount>& PlayerSourceRules::standardRules()
{
    // Every order ends with "dywang", so that site is picked only when the reply lists no other
    // known code.
    static const std::array<Order, kRuleCount> rules { {
        { "qqlive", "funshion", "imgo", "letv", "YouKu", "youku", "bugu", "pptv", "qiyi", "sohu", "sina", "dywang" },
        { "letv", "funshion", "imgo", "qqlive", "YouKu", "youku", "pptv", "bugu", "qiyi", "sohu", "sina", "dywang" },
        { "funshion", "qqlive", "YouKu", "youku", "letv", "pptv", "bugu", "qiyi", "imgo", "sohu", "sina", "dywang" },
        { "funshion", "sohu", "qqlive", "YouKu", "youku", "letv", "pptv", "bugu", "imgo", "qiyi", "sina", "dywang" },
        { "YouKu", "youku", "funshion", "sohu", "qqlive", "letv", "pptv", "bugu", "imgo", "qiyi", "sina", "dywang" },
        { "funshion", "YouKu", "youku", "sohu", "qqlive", "letv", "pptv", "bugu", "imgo", "qiyi", "sina", "dywang" },
    } };
    return rules;
}

const std::array<PlayerSourceRules::Order, PlayerSourceRules::kRuleCount>& PlayerSourceRules::highDefinitionRules()
{
    // "dywang" is last here too; in r3 "imgo" comes just before it, so r3 rarely picks that site.
    static const std::array<Order, kRuleCount> rules { {
        { "qqlive", "funshion", "imgo", "YouKu", "youku", "bugu", "letv", "pptv", "sohu", "qiyi", "sina", "dywang" },
        { "funshion", "qqlive", "YouKu", "youku", "letv", "imgo", "bugu", "pptv", "sohu", "qiyi", "sina", "dywang" },
        { "funshion", "YouKu", "youku", "letv", "qqlive", "bugu", "pptv", "sohu", "sina", "qiyi", "imgo", "dywang" },
        { "funshion", "sohu", "qqlive", "YouKu", "youku", "letv", "bugu", "imgo", "pptv", "sina", "qiyi", "dywang" },
        { "YouKu", "youku", "funshion", "sohu", "qqlive", "letv", "bugu", "imgo", "pptv", "sina", "qiyi", "dywang" },
        { "funshion", "YouKu", "youku", "sohu", "qqlive", "letv", "bugu", "imgo", "pptv", "sina", "qiyi", "dywang" },
    } };
    return rules;
}

std::size_t PlayerSourceRules::ruleIndex(const std::optional<std::string>& name)
{
    // An absent name picks index 0, the "r1" order.
    if (!name)
        return 0;
    for (std::size_t index = 0; index < kRuleCount; ++index) {
        // Builds "r1" to "r6" and compares ignoring case, so "R3" gives index 2, while "r7" or
        // "r01" match nothing and fall through to 0.
        if (ns::caseInsensitiveCompare(*name, "r" + std::to_string(index + 1)) == ns::OrderedSame)
            return index;
    }
    return 0;
}

std::optional<std::string> PlayerSourceRules::pick(const PlayerSourcePages& sources, const Order& order, std::string* code)
{
    if (sources.empty())
        return std::nullopt;
    // The order drives the loop, not the reply: sources [youku, qqlive] under standard r1 give
    // qqlive's page.
    for (const std::string_view wanted : order) {
        const auto found = std::find_if(sources.begin(), sources.end(), [&](const auto& source) { return source.first == wanted; });
        if (found != sources.end()) {
            if (code)
                *code = found->first;
            return found->second;
        }
    }
    // No known code was listed, so the reply's first source wins: a reply holding only "abc"
    // yields its page, with code "abc".
    if (code)
        *code = sources.front().first;
    return sources.front().second;
}

PlayerPageChoice PlayerSourceRules::choose(const PlayerSourcePages& sources, std::size_t standardRule, std::size_t highDefinitionRule)
{
    PlayerPageChoice choice;
    // std::min clamps the index, so a rule of 9 uses index 5 ("r6") and at() never throws.
    choice.playerUrl = pick(sources, standardRules().at(std::min(standardRule, kRuleCount - 1)));
    std::string code;
    auto page = pick(sources, highDefinitionRules().at(std::min(highDefinitionRule, kRuleCount - 1)), &code);
    // pick returns nothing only for an empty reply, and then both pages stay unset.
    if (!page)
        return choice;
    // The two sites whose high-definition page plays in standard definition.
    if (code == "imgo" || code == "pptv")
        choice.playerUrl = std::move(page);
    else
        choice.playerHdUrl = std::move(page);
    return choice;
}
