#pragma once
// A caption row whose caption stands at the right end of the row. Main thread only.

#include "framework/TableCaptionItem.h"

namespace fw {

class TableRightCaptionItem : public TableCaptionItem {
public:
    static ns::Ref<TableRightCaptionItem> itemWithText(const std::string& text, const std::string& caption,
        const std::optional<std::string>& URL = std::nullopt, const std::optional<std::string>& accessoryURL = std::nullopt);
};

} // namespace fw
