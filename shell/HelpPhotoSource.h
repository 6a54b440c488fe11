#pragma once
// The photo source of the help pictures: the bundle's pictures, given up front (fw::ListedPhotoSource, which
// says how its type bits, loads and imitated reloads behave). Main thread only.

#include "framework/ListedPhotoSource.h"

class HelpPhotoSource : public fw::ListedPhotoSource {
public:
    ns::Ref<HelpPhotoSource> initWithType(std::int32_t type, const std::optional<std::string>& title, const Photos& photos,
        const std::optional<Photos>& photos2);
    ns::Ref<HelpPhotoSource> init() { return initWithType(0, std::nullopt, {}, std::nullopt); }
};
