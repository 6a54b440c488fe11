#pragma once
// A row with a short caption at the left and its text beside it (a settings-style "name: value" row).
// Main thread only.

#include "framework/TableTextItem.h"

namespace fw {

class TableCaptionItem : public TableTextItem {
public:
    std::string caption;

    static ns::Ref<TableCaptionItem> itemWithText(const std::string& text, const std::string& caption,
        const std::optional<std::string>& URL = std::nullopt, const std::optional<std::string>& accessoryURL = std::nullopt);

    // Key "caption", written when not empty.
    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;
};

} // namespace fw
