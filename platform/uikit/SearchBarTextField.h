#pragma once
// The text field inside a search bar, which callers that restyle the bar find by its class. It edits for
// the bar: the bar is its delegate. Main thread only.

#include "uikit/TextField.h"

namespace ui {

class SearchBarTextField : public TextField {
};

} // namespace ui
