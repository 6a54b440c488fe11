#pragma once
// The route table: the one place that binds the app's route patterns to their screen classes, and says for
// each whether every open makes a new screen, one screen serves every open of the same text, or a new screen
// comes with a view transition. Registered once at start-up, before the first screen opens. It also says
// which screen its opener fills after opening the route: the shared detail page shows the record a list hands
// it, so its bare link shows nothing until a list has. Main thread.

#include <optional>
#include <string>

namespace fw {
class URLMap;
}

struct RouteTable {
    static void registerRoutes(fw::URLMap& map);
    // What the screen of a link handed to the app lacks, when the link alone gives it nothing to show (the
    // detail page before any list has handed it a video); nothing when the link opens its screen.
    static std::optional<std::string> missingArgument(fw::URLMap& map, const std::string& url);
};
