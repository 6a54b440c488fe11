/*
 * Wraps the text in an animated URL action and opens it through the shared navigator.
 */
#include "framework/OpenURL.h"

#include "framework/Navigator.h"
#include "framework/URLAction.h"

namespace fw {

ns::Ref<ui::ViewController> OpenURL(const std::string& text)
{
    auto action = URLAction::actionWithURLPath(text);
    action->animated = true;
    return Navigator::navigator().openURLAction(action);
}

} // namespace fw
