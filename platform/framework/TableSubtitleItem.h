#pragma once
// A row with a title, a subtitle line and an optional picture loaded from imageURL (defaultImage shows
// until it arrives). Main thread only.

#include "framework/TableTextItem.h"

namespace ui {
class Image;
}

namespace fw {

class TableSubtitleItem : public TableTextItem {
public:
    std::string subtitle;
    std::optional<std::string> imageURL;
    ns::Ref<ui::Image> defaultImage;

    static ns::Ref<TableSubtitleItem> itemWithText(const std::string& text, const std::string& subtitle,
        const std::optional<std::string>& imageURL = std::nullopt, const std::optional<std::string>& URL = std::nullopt,
        const std::optional<std::string>& accessoryURL = std::nullopt);

    // Keys "subtitle" (when not empty) and "imageURL" (when set); the default image is not archived.
    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;
};

} // namespace fw
