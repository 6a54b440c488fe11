#pragma once
// A caption row whose caption is a smaller second line under the text. Main thread only.

#include "framework/TableCaptionItem.h"

namespace fw {

class TableSubtextItem : public TableCaptionItem {
public:
    static ns::Ref<TableSubtextItem> itemWithText(const std::string& text, const std::string& caption,
        const std::optional<std::string>& URL = std::nullopt, const std::optional<std::string>& accessoryURL = std::nullopt);
};

} // namespace fw
