#pragma once
// The route table: the one place that binds the app's route patterns to their screen classes, and says for
// each whether every open makes a new screen, one screen serves every open of the same text, or a new screen
// comes with a view transition. Registered once at start-up, before the first screen opens. Main thread.

namespace fw {
class URLMap;
}

struct RouteTable {
    static void registerRoutes(fw::URLMap& map);
};
