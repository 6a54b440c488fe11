#pragma once
// The "load more" row at the end of a paged list: tapping it makes the table delegate load the model's
// next page; isLoading is true from then until the load ends (the cell shows a spinner meanwhile).
// Main thread only.

#include "framework/TableSubtitleItem.h"

namespace fw {

class TableMoreButton : public TableSubtitleItem {
public:
    bool isLoading = false;

    static ns::Ref<TableMoreButton> itemWithText(const std::string& text, const std::string& subtitle = {});
};

} // namespace fw
