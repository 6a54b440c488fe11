#include "shell/HelpPhoto.h"

ns::Ref<HelpPhoto> HelpPhoto::initWithURL(const std::string& URL, const std::optional<std::string>& smallURL, ui::Size size)
{
    return initWithURL(URL, smallURL, size, std::nullopt);
}

ns::Ref<HelpPhoto> HelpPhoto::initWithURL(const std::string& URL, const std::optional<std::string>& smallURL, ui::Size size,
    const std::optional<std::string>& caption)
{
    m_URL = URL;
    m_smallURL = smallURL;
    m_thumbURL = smallURL;
    m_caption = caption;
    m_size = size;
    m_photoSource.reset();
    m_index = kUnplacedIndex;
    return self<HelpPhoto>();
}

std::optional<std::string> HelpPhoto::URLForVersion(fw::PhotoVersion version) const
{
    switch (version) {
    case fw::PhotoVersion::Large:
    case fw::PhotoVersion::Medium:
        return m_URL;
    case fw::PhotoVersion::Small:
        return m_smallURL;
    case fw::PhotoVersion::Thumbnail:
        return m_thumbURL;
    default:
        return std::nullopt;
    }
}
