#pragma once
// The photo viewer's source: the video's stills, given up front (fw::ListedPhotoSource, which says how its
// type bits, loads and imitated reloads behave). Main thread only.

#include "framework/ListedPhotoSource.h"

class AppPhotoSource : public fw::ListedPhotoSource {
public:
    ns::Ref<AppPhotoSource> initWithType(std::int32_t type, const std::optional<std::string>& title, const Photos& photos,
        const std::optional<Photos>& photos2);
    ns::Ref<AppPhotoSource> init() { return initWithType(0, std::nullopt, {}, std::nullopt); }
};
