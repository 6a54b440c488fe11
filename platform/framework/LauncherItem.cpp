/*
 * Holds one launcher icon's data. Each setter stores its value, then tells the item's grid through
 * changed, which refreshes the item's button. badgeText picks between the text badge and the
 * number badge.
 */
#include "framework/LauncherItem.h"

#include "framework/LauncherView.h"

namespace fw {

ns::Ref<LauncherItem> LauncherItem::initWithTitle(const std::string& title, const std::string& imageURL,
    const std::string& URL, bool canDelete)
{
    // Initialising assigns fields directly, so no grid is told.
    m_title = title;
    m_imageURL = imageURL;
    this->URL = URL;
    this->canDelete = canDelete;
    return self<LauncherItem>();
}

void LauncherItem::setTitle(const std::string& title)
{
    m_title = title;
    changed();
}

void LauncherItem::setImageURL(const std::string& imageURL)
{
    m_imageURL = imageURL;
    changed();
}

void LauncherItem::setImage(const ns::Ref<ui::Image>& image)
{
    m_image = image;
    changed();
}

void LauncherItem::setBadgeNumber(std::int64_t number)
{
    m_badgeNumber = number;
    changed();
}

void LauncherItem::setBadgeValue(const std::optional<std::string>& value)
{
    m_badgeValue = value;
    changed();
}

std::optional<std::string> LauncherItem::badgeText() const
{
    // An empty text badge falls through to the number. With no text and a number of 0 or below
    // there is no badge; 5 gives "5".
    if (m_badgeValue && !m_badgeValue->empty())
        return m_badgeValue;
    if (m_badgeNumber > 0)
        return std::to_string(m_badgeNumber);
    return std::nullopt;
}

void LauncherItem::changed()
{
    // An item in no grid, or one whose grid is gone, notifies nobody.
    if (auto launcher = m_launcher.lock())
        launcher->itemDidChange(self<LauncherItem>());
}

} // namespace fw
