#pragma once
// What to open through the navigator: a URL text, whether to animate, the view transition to use in place
// of the route's own, and query values for the navigator initialiser (in place of the text's own query
// when not empty). A plain value object. Main thread only.

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "uikit/ViewController.h"

#include <string>

namespace fw {

class URLAction : public ns::Object {
public:
    // A new action for the text, not animated, with no transition and no query.
    static ns::Ref<URLAction> actionWithURLPath(const std::string& urlPath);

    std::string urlPath;
    bool animated = false;
    // None keeps the route's own transition.
    ui::ViewAnimationTransition transition = ui::ViewAnimationTransition::None;
    ns::Dictionary query;
};

} // namespace fw
