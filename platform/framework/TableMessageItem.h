#pragma once
// A message row: sender-like title, caption line, the message text, a timestamp and a picture.
// Main thread only.

#include "foundation/Value.h"
#include "framework/TableTextItem.h"

namespace ui {
class Image;
}

namespace fw {

class TableMessageItem : public TableTextItem {
public:
    std::string title;
    std::string caption;
    std::optional<ns::Date> timestamp;
    std::optional<std::string> imageURL;
    ns::Ref<ui::Image> defaultImage;

    static ns::Ref<TableMessageItem> itemWithTitle(const std::string& title, const std::string& caption,
        const std::string& text, std::optional<ns::Date> timestamp, const std::optional<std::string>& imageURL = std::nullopt,
        const std::optional<std::string>& URL = std::nullopt);

    // Keys "title", "caption" (when not empty), "timestamp" and "imageURL" (when set).
    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;
};

} // namespace fw
