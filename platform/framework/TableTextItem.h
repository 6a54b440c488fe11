#pragma once
// A row showing one text (its title). Besides the URLs of a linked row it may carry an action, performed
// with the item as sender when the row is tapped and has no URL to open. Main thread only.

#include "framework/TableLinkedItem.h"
#include "uikit/Action.h"

#include <optional>
#include <string>

namespace fw {

class TableTextItem : public TableLinkedItem {
public:
    std::string text;
    ui::Action action;

    static ns::Ref<TableTextItem> itemWithText(const std::string& text);
    static ns::Ref<TableTextItem> itemWithText(const std::string& text, const std::optional<std::string>& URL);
    static ns::Ref<TableTextItem> itemWithText(const std::string& text, const std::optional<std::string>& URL,
        const std::optional<std::string>& accessoryURL);
    // A row that performs the action when tapped.
    static ns::Ref<TableTextItem> itemWithText(const std::string& text, ui::Action action);

    // Key "text", written when not empty.
    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;
};

} // namespace fw
