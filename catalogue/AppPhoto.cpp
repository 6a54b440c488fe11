#include "catalogue/AppPhoto.h"

ns::Ref<AppPhoto> AppPhoto::initWithURL(const Text& URL, const Text& smallURL, ui::Size size, const Text& caption)
{
    m_photoSource.reset();
    m_URL = URL;
    m_smallURL = smallURL;
    m_thumbURL = smallURL;
    m_size = size;
    m_caption = caption;
    m_index = kUnplacedIndex;
    return self<AppPhoto>();
}

ns::Ref<AppPhoto> AppPhoto::initWithURL(const Text& URL, const Text& smallURL, ui::Size size)
{
    return initWithURL(URL, smallURL, size, std::nullopt);
}

std::optional<std::string> AppPhoto::URLForVersion(fw::PhotoVersion version) const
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
