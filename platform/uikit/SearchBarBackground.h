#pragma once
// The picture behind a search bar's field: the bar's first subview, which callers that restyle the bar
// find by its class and may remove. Main thread only.

#include "uikit/ImageView.h"

namespace ui {

class SearchBarBackground : public ImageView {
};

} // namespace ui
