/*
 * Maps URL texts to objects. Patterns registered through from, fromShared or fromTransition are
 * parsed into a scheme and path components, with at most one "(selector)" placeholder. A lookup
 * parses the text the same way, picks the matching route with the most literal components and
 * falls back to the "*" route. make builds the object through the placeholder's initialiser, a
 * navigator initialiser, a nib initialiser or bare alloc. Shared routes keep what they made in
 * m_objects, keyed by the exact text, until it is removed.
 */
#include "framework/URLMap.h"

#include "foundation/Class.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"
#include "framework/ViewController.h"

#include <algorithm>
#include <cctype>

namespace fw {

namespace {

constexpr std::string_view kCatchAll = "*";

// This follows the URI scheme rule: a letter first, then letters, digits, '+', '-' or '.'.
bool isSchemeCharacter(char c, bool first)
{
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u))
        return true;
    return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

bool isPlaceholder(std::string_view component)
{
    return component.size() >= 2 && component.front() == '(' && component.back() == ')';
}

} // namespace

std::optional<URLMap::ParsedURL> URLMap::parse(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeCharacter(text[i], i == 0))
            return std::nullopt;
    }
    ParsedURL url;
    url.scheme = ns::lowercase(text.substr(0, colon));
    auto rest = text.substr(colon + 1);
    // The fragment is cut before the query is taken, so "a?b#c" yields query "b".
    if (const auto hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        url.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    // The authority gets no special handling: the host becomes the first component.
    if (rest.starts_with("//"))
        rest.remove_prefix(2);
    std::size_t start = 0;
    // The test uses <= so the text after the last slash is still read. Setting start to size + 1
    // ends the loop.
    while (start <= rest.size()) {
        auto end = rest.find('/', start);
        if (end == std::string_view::npos)
            end = rest.size();
        if (end > start)
            url.components.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return url;
}

// Splits on '&' and decodes percent escapes in both key and value. A pair without '=' gets an
// empty value, and a later duplicate key overwrites the earlier one: "a=1&b&a=3" gives a "3" and b
// "".
ns::Dictionary URLMap::parseQuery(std::string_view query)
{
    ns::Dictionary values;
    std::size_t start = 0;
    while (start < query.size()) {
        auto end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const auto pair = query.substr(start, end - start);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            const auto key = pair.substr(0, equals);
            const auto value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
            values[ns::stringByReplacingPercentEscapesUsingEncoding(key)]
                = ns::Value(ns::stringByReplacingPercentEscapesUsingEncoding(value));
        }
        start = end + 1;
    }
    return values;
}

bool URLMap::from(const std::string& pattern, const ns::Class& cls)
{
    return add(pattern, cls, Mode::New, ui::ViewAnimationTransition::None);
}

bool URLMap::fromShared(const std::string& pattern, const ns::Class& cls)
{
    return add(pattern, cls, Mode::Shared, ui::ViewAnimationTransition::None);
}

bool URLMap::fromTransition(const std::string& pattern, const ns::Class& cls, ui::ViewAnimationTransition transition)
{
    return add(pattern, cls, Mode::Transition, transition);
}

bool URLMap::add(const std::string& pattern, const ns::Class& cls, Mode mode, ui::ViewAnimationTransition transition)
{
    auto refuse = [&](std::string_view why) {
        ns::log("URL map: pattern \"" + pattern + "\" refused: " + std::string(why));
        return false;
    };
    Route route;
    route.pattern = pattern;
    route.cls = &cls;
    route.mode = mode;
    route.transition = transition;
    // The "*" pattern skips every check below and replaces any earlier catch-all.
    if (pattern == kCatchAll) {
        m_catchAll = std::move(route);
        return true;
    }
    if (pattern.empty())
        return refuse("empty");
    // This is only a quick count; the exact placeholder form is checked per component below.
    if (std::count(pattern.begin(), pattern.end(), '(') != std::count(pattern.begin(), pattern.end(), ')'))
        return refuse("unbalanced parentheses");
    if (pattern.find('?') != std::string::npos || pattern.find('#') != std::string::npos)
        return refuse("a pattern has no query or fragment");
    // The pattern must parse and keep at least one component, so "tt:" is refused.
    auto parsed = parse(pattern);
    if (!parsed || parsed->components.empty())
        return refuse("not a URL");
    route.scheme = parsed->scheme;
    route.components = std::move(parsed->components);
    for (std::size_t i = 0; i < route.components.size(); ++i) {
        const auto& component = route.components[i];
        const bool hasParenthesis = component.find_first_of("()") != std::string::npos;
        if (!hasParenthesis) {
            ++route.literalCount;
            continue;
        }
        // A placeholder must open with '(' and have its only other parenthesis at the end:
        // "(initWithId:)" passes, while "x(id)" and "((a))" are refused.
        if (!isPlaceholder(component) || component.find_first_of("()", 1) != component.size() - 1)
            return refuse("a placeholder must be a whole component \"(initWithX:)\"");
        if (route.placeholderIndex)
            return refuse("more than one placeholder");
        route.placeholderIndex = i;
        route.selector = component.substr(1, component.size() - 2);
        // Checking the selector here makes a bad initialiser fail at registration rather than at
        // lookup.
        if (!cls.initialiser(route.selector))
            return refuse("class " + cls.name() + " has no initialiser " + route.selector);
    }
    // The same pattern text replaces its route in place, keeping its position. Different patterns
    // matching the same URLs both stay.
    const auto same = std::find_if(m_routes.begin(), m_routes.end(), [&](const Route& r) { return r.pattern == pattern; });
    if (same != m_routes.end())
        *same = std::move(route);
    else
        m_routes.push_back(std::move(route));
    return true;
}

const URLMap::Route* URLMap::routeFor(const ParsedURL& url, bool allowCatchAll) const
{
    const Route* best = nullptr;
    for (const auto& route : m_routes) {
        // Scheme and component count must match exactly. The placeholder position accepts any
        // single component.
        if (route.scheme != url.scheme || route.components.size() != url.components.size())
            continue;
        bool matches = true;
        for (std::size_t i = 0; i < route.components.size() && matches; ++i)
            matches = route.placeholderIndex == i || route.components[i] == url.components[i];
        if (matches && (!best || route.literalCount > best->literalCount))
            best = &route;
    }
    // The catch-all is used only when no specific route matched and the caller allows it.
    if (!best && allowCatchAll && m_catchAll)
        return &*m_catchAll;
    return best;
}

ns::Ref<ns::Object> URLMap::make(const Route& route, const std::string& text, const ParsedURL& url,
    const ns::Dictionary& query) const
{
    auto instance = route.cls->alloc();
    ns::Ref<ns::Object> made;
    if (route.placeholderIndex) {
        const auto* init = route.cls->initialiser(route.selector);
        made = init ? (*init)(instance, url.components[*route.placeholderIndex]) : nullptr;
    } else if (auto controller = std::dynamic_pointer_cast<ViewController>(instance)) {
        made = controller->initWithNavigatorURL(text, query);
    } else if (auto plain = std::dynamic_pointer_cast<ui::ViewController>(instance)) {
        made = plain->initWithNibName(std::nullopt, nullptr);
    } else {
        made = instance;
    }
    if (!made)
        ns::log("URL map: the initialiser of " + route.cls->name() + " answered nothing for \"" + text + "\"");
    return made;
}

ns::Ref<ns::Object> URLMap::objectForURL(const std::string& text)
{
    return objectForURL(text, {});
}

ns::Ref<ns::Object> URLMap::objectForURL(const std::string& text, const ns::Dictionary& query)
{
    const auto url = parse(text);
    if (!url) {
        ns::log("URL map: \"" + text + "\" is not a URL");
        return nullptr;
    }
    const auto* found = routeFor(*url, true);
    if (!found) {
        ns::log("URL map: no route for \"" + text + "\"");
        return nullptr;
    }
    if (found->mode == Mode::Shared) {
        if (auto kept = m_objects.find(text); kept != m_objects.end())
            return kept->second;
    }
    // A copy: the initialiser may register routes or look up others while it runs.
    const Route route = *found;
    // A non-empty query given by the caller replaces the text's own query entirely.
    auto object = make(route, text, *url, query.empty() ? parseQuery(url->query) : query);
    // A null result is not kept, so the next lookup tries to make the object again.
    if (object && route.mode == Mode::Shared)
        m_objects[text] = object;
    return object;
}

ns::Ref<ns::Object> URLMap::existingObjectForURL(const std::string& text) const
{
    // This only looks up; it never makes an object, even for a shared route.
    const auto kept = m_objects.find(text);
    return kept == m_objects.end() ? nullptr : kept->second;
}

void URLMap::removeObjectForURL(const std::string& text)
{
    m_objects.erase(text);
}

void URLMap::removeAllObjects()
{
    m_objects.clear();
}

bool URLMap::isShared(const std::string& text) const
{
    const auto url = parse(text);
    // The catch-all counts here, so a shared "*" route makes every parsable text shared.
    const auto* route = url ? routeFor(*url, true) : nullptr;
    return route && route->mode == Mode::Shared;
}

ui::ViewAnimationTransition URLMap::transitionForURL(const std::string& text) const
{
    const auto url = parse(text);
    const auto* route = url ? routeFor(*url, true) : nullptr;
    // Only Mode::Transition routes give their transition; every other route gives None.
    return route && route->mode == Mode::Transition ? route->transition : ui::ViewAnimationTransition::None;
}

bool URLMap::hasSpecificRouteForURL(const std::string& text) const
{
    const auto url = parse(text);
    // The catch-all is excluded, so only a registered pattern counts.
    return url && routeFor(*url, false);
}

bool URLMap::routesScheme(std::string_view scheme) const
{
    // Lowercased because parse stores each route's scheme in lowercase.
    const auto wanted = ns::lowercase(scheme);
    return std::any_of(m_routes.begin(), m_routes.end(), [&](const Route& r) { return r.scheme == wanted; });
}

} // namespace fw
