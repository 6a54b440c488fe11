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

protected:
    // A new caption item of class T with its fields set.
    template <class T>
    static ns::Ref<T> makeItem(const std::string& text, const std::string& caption, const std::optional<std::string>& URL,
        const std::optional<std::string>& accessoryURL)
    {
        auto item = ns::alloc<T>();
        item->text = text;
        item->caption = caption;
        item->URL = URL;
        item->accessoryURL = accessoryURL;
        return item;
    }
};

} // namespace fw
