/*
 * Initialises the photo source through its base and returns this object as a HelpPhotoSource.
 */
#include "shell/HelpPhotoSource.h"

ns::Ref<HelpPhotoSource> HelpPhotoSource::initWithType(std::int32_t type, const std::optional<std::string>& title,
    const Photos& photos, const std::optional<Photos>& photos2)
{
    fw::ListedPhotoSource::initWithType(type, title, photos, photos2);
    return self<HelpPhotoSource>();
}
