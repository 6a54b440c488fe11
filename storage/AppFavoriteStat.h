#pragma once
// One favourite app. An unset field is stored as NULL; the launcher image is stored as PNG bytes.
// A plain holder: filled on one thread, then handed to DBAppFavoriteStat.

#include "foundation/Object.h"

#include <optional>
#include <string>

namespace ui {
class Image;
}

class AppFavoriteStat : public ns::Object {
public:
    using Text = std::optional<std::string>;

    // The app's store id; the table's primary key.
    Text applicationId;
    Text name;
    Text iconUrl;
    Text itunesUrl;
    // Stored as its PNG encoding; none stores NULL.
    ns::Ref<ui::Image> launcherImage;
    Text currentPrice;
    Text lastPrice;
    Text priceTrend;
};
