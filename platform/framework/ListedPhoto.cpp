/*
 * Fills a listed photo's fields and maps each picture version to the address kept for it.
 */
#include "framework/ListedPhoto.h"

namespace fw {

ns::Ref<ListedPhoto> ListedPhoto::initWithURL(const Text& URL, const Text& smallURL, ui::Size size, const Text& caption)
{
    m_photoSource.reset();
    m_URL = URL;
    m_smallURL = smallURL;
    // The thumbnail takes the small address, so the small and thumbnail versions ask for the same
    // picture.
    m_thumbURL = smallURL;
    m_size = size;
    m_caption = caption;
    // Stays unplaced until a source's numbering gives it a place.
    m_index = kUnplacedIndex;
    return self<ListedPhoto>();
}

std::optional<std::string> ListedPhoto::URLForVersion(PhotoVersion version) const
{
    switch (version) {
    case PhotoVersion::Large:
    case PhotoVersion::Medium:
        return m_URL;
    case PhotoVersion::Small:
        return m_smallURL;
    case PhotoVersion::Thumbnail:
        return m_thumbURL;
    default:
        return std::nullopt;
    }
}

} // namespace fw
