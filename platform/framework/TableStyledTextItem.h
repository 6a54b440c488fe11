#pragma once
// A row showing styled text (bold, links, line breaks...) inside the given margin and padding.
// Main thread only.

#include "framework/TableLinkedItem.h"
#include "uikit/Geometry.h"

namespace fw {

class StyledText;

class TableStyledTextItem : public TableLinkedItem {
public:
    ns::Ref<StyledText> text;
    ui::EdgeInsets margin;
    ui::EdgeInsets padding { 6, 10, 6, 10 };

    static ns::Ref<TableStyledTextItem> itemWithText(const ns::Ref<StyledText>& text,
        const std::optional<std::string>& URL = std::nullopt, const std::optional<std::string>& accessoryURL = std::nullopt);
};

} // namespace fw
