#pragma once
// A row with a picture loaded from imageURL (defaultImage until it arrives, drawn through imageStyle when
// one is set) and its text. Main thread only.

#include "framework/TableTextItem.h"

namespace ui {
class Image;
}

namespace fw {

class Style;

class TableImageItem : public TableTextItem {
public:
    std::optional<std::string> imageURL;
    ns::Ref<ui::Image> defaultImage;
    ns::Ref<Style> imageStyle;

    static ns::Ref<TableImageItem> itemWithText(const std::string& text, const std::optional<std::string>& imageURL,
        const ns::Ref<ui::Image>& defaultImage = nullptr, const ns::Ref<Style>& imageStyle = nullptr,
        const std::optional<std::string>& URL = std::nullopt);

    // Key "imageURL" when set; the image and the style are not archived.
    void encodeWithCoder(ns::Coder& coder) override;
    ns::Ref<ns::Object> initWithCoder(ns::Coder& coder) override;
};

} // namespace fw
