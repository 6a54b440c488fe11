#pragma once
// One item of a tab bar: a title, an image and the image shown while selected, a tag and an optional
// badge text. A controller's tabBarItem is the item its tab shows. Main thread only.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

class Image;

class TabBarItem : public ns::Object {
public:
    ns::Ref<TabBarItem> initWithTitle(const std::string& title, const ns::Ref<Image>& image, std::int64_t tag);

    std::string title;
    ns::Ref<Image> image;
    ns::Ref<Image> selectedImage;
    std::int64_t tag = 0;
    bool enabled = true;
    // No badge when unset; an empty text shows an empty badge.
    std::optional<std::string> badgeValue;
};

} // namespace ui
