#pragma once
// The framework's open-URL function: opens the text through the shared navigator as an animated URL
// action and answers the controller shown (null when the text went to the system or was refused).
// Main thread only.

#include "foundation/Object.h"

#include <string>

namespace ui {
class ViewController;
}

namespace fw {

ns::Ref<ui::ViewController> OpenURL(const std::string& text);

} // namespace fw
