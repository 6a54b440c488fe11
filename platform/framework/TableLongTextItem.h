#pragma once
// A row whose text wraps over as many lines as it needs (the row grows in a variable-height table).
// Main thread only.

#include "framework/TableTextItem.h"

namespace fw {

class TableLongTextItem : public TableTextItem {
public:
    static ns::Ref<TableLongTextItem> itemWithText(const std::string& text, const std::optional<std::string>& URL = std::nullopt);
};

} // namespace fw
