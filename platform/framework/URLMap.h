#pragma once
// The route table of the navigator: patterns bound to controller classes, and the objects made for them.
//
// A pattern is a URL text ("tt://appProductView/(initWithAppPage:)"): a scheme, then components (the host
// and the path components). A component written as an initialiser's selector in parentheses is a
// placeholder: it matches any one component of a text, and the text at that place is handed to that
// initialiser of the class (one recorded with ns::Class::addInitialiser). A pattern without a placeholder
// makes its object with the navigator initialiser (fw::ViewController::initWithNavigatorURL with the text
// and its parsed query; a plain ui::ViewController gets initWithNibName with no nib). "*" matches every
// URL that no other pattern matches.
//
// Matching compares the scheme without regard to letter case and the components exactly; the query
// ("?a=1&b=2") and fragment take no part in it. Among the patterns that match, the one with the most
// literal components wins; between equals, the one registered first.
//
// Routes come in three modes: new (every lookup makes a new object), shared (one object per exact text,
// made on first lookup and kept until removed) and transition (new, shown with a view transition).
// Malformed patterns (empty, unbalanced parentheses, a placeholder that is not a whole component, more than
// one placeholder, a placeholder whose initialiser the class lacks, a text that is not a URL) are refused
// with a log line. Main thread only.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "uikit/ViewController.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {
class Class;
}

namespace fw {

class URLMap : public ns::Object {
public:
    enum class Mode { New, Shared, Transition };

    // Registration; false (and a log line) when the pattern is refused. A pattern registered again
    // replaces the earlier entry.
    bool from(const std::string& pattern, const ns::Class& cls);
    bool fromShared(const std::string& pattern, const ns::Class& cls);
    bool fromTransition(const std::string& pattern, const ns::Class& cls, ui::ViewAnimationTransition transition);

    // The object for a text: the kept object of a shared route's exact text (made, initialised and kept
    // when there is none yet), a new object for a new or transition route. Null when no pattern matches,
    // when the text is not a URL, or when the initialiser answers null (each with a log line).
    ns::Ref<ns::Object> objectForURL(const std::string& text);
    // The same, with query values to hand to the navigator initialiser in place of the text's own query.
    ns::Ref<ns::Object> objectForURL(const std::string& text, const ns::Dictionary& query);
    // The kept object of a shared text, without making one.
    ns::Ref<ns::Object> existingObjectForURL(const std::string& text) const;
    // Forgets kept objects (one text, or all of them); the routes stay.
    void removeObjectForURL(const std::string& text);
    void removeAllObjects();

    // What the route for a text is; all false or None when nothing matches.
    bool isShared(const std::string& text) const;
    ui::ViewAnimationTransition transitionForURL(const std::string& text) const;
    // Whether a pattern other than "*" matches the text.
    bool hasSpecificRouteForURL(const std::string& text) const;
    // Whether "*" is registered.
    bool hasCatchAll() const { return m_catchAll.has_value(); }
    // Whether some pattern names this scheme (compared without regard to letter case).
    bool routesScheme(std::string_view scheme) const;

    // The parts of a URL text that routing uses; nothing when the text is not a URL (no "scheme:").
    struct ParsedURL {
        std::string scheme; // lower case
        std::vector<std::string> components; // host first for "scheme://" texts; empty ones dropped
        std::string query; // the text after "?", without the fragment
    };
    static std::optional<ParsedURL> parse(std::string_view text);
    // "a=1&b=x%20y" as a dictionary of percent-decoded texts; a key without "=" maps to "".
    static ns::Dictionary parseQuery(std::string_view query);

private:
    struct Route {
        std::string pattern;
        std::string scheme;
        std::vector<std::string> components;
        std::optional<std::size_t> placeholderIndex;
        std::string selector;
        const ns::Class* cls = nullptr;
        Mode mode = Mode::New;
        ui::ViewAnimationTransition transition = ui::ViewAnimationTransition::None;
        std::size_t literalCount = 0;
    };

    bool add(const std::string& pattern, const ns::Class& cls, Mode mode, ui::ViewAnimationTransition transition);
    const Route* routeFor(const ParsedURL& url, bool allowCatchAll) const;
    ns::Ref<ns::Object> make(const Route& route, const std::string& text, const ParsedURL& url,
        const ns::Dictionary& query) const;

    std::vector<Route> m_routes;
    std::optional<Route> m_catchAll;
    std::map<std::string, ns::Ref<ns::Object>, std::less<>> m_objects;
};

} // namespace fw
