#pragma once
// A row with a spinner and a text ("Loading..."), for a list that is still being filled. Main thread only.

#include "framework/TableItem.h"

#include <string>

namespace fw {

class TableActivityItem : public TableItem {
public:
    std::string text;

    static ns::Ref<TableActivityItem> itemWithText(const std::string& text);
};

} // namespace fw
