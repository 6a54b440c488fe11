#pragma once
// One icon of a launcher grid: a title, a picture (a picture object, else one read from its image
// address), its identity address (unique within a grid, what a tap opens), whether the user may delete
// it, a style name and a badge (a number shown when above 0, or a text). Changing the title, picture or
// badge of an item in a grid updates its button at once. Main thread only.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class Image;
}

namespace fw {

class LauncherView;

class LauncherItem : public ns::Object {
public:
    ns::Ref<LauncherItem> initWithTitle(const std::string& title, const std::string& imageURL, const std::string& URL,
        bool canDelete);

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    // The picture's address ("bundle://name", "documents://name" or a network address); kept when the
    // grid persists its items.
    const std::string& imageURL() const { return m_imageURL; }
    void setImageURL(const std::string& imageURL);
    // A picture object, shown in place of the address's picture; not persisted.
    const ns::Ref<ui::Image>& image() const { return m_image; }
    void setImage(const ns::Ref<ui::Image>& image);

    // The item's identity and the address a tap opens.
    std::string URL;
    // A style name kept for the item's button.
    std::string style;
    bool canDelete = false;

    // The number badge, shown when above 0.
    std::int64_t badgeNumber() const { return m_badgeNumber; }
    void setBadgeNumber(std::int64_t number);
    // The text badge; none or empty shows no text badge. Setting one replaces the number badge's text.
    const std::optional<std::string>& badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const std::optional<std::string>& value);
    // The text the badge shows: the text badge when set and not empty, else the number when above 0,
    // else nothing.
    std::optional<std::string> badgeText() const;

    // The grid holding the item (not retained); null when it is in none.
    ns::Ref<LauncherView> launcher() const { return m_launcher.lock(); }

private:
    friend class LauncherView;
    void changed();

    std::string m_title;
    std::string m_imageURL;
    ns::Ref<ui::Image> m_image;
    std::int64_t m_badgeNumber = 0;
    std::optional<std::string> m_badgeValue;
    ns::Weak<LauncherView> m_launcher;
};

} // namespace fw
