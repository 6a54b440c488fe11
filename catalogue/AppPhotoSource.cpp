/*
 * Initializes the viewer's photo source through fw::ListedPhotoSource with the given type, title
 * and photo lists, and returns it typed as AppPhotoSource.
 */
#include "catalogue/AppPhotoSource.h"

ns::Ref<AppPhotoSource> AppPhotoSource::initWithType(std::int32_t type, const std::optional<std::string>& title,
    const Photos& photos, const std::optional<Photos>& photos2)
{
    fw::ListedPhotoSource::initWithType(type, title, photos, photos2);
    return self<AppPhotoSource>();
}
