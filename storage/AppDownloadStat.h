#pragma once
// One app the user looked at or downloaded (the store keeps which of the two in its own flag column).
// An unset field is stored as NULL; the launcher image is stored as PNG bytes.
// A plain holder: filled on one thread, then handed to DBAppDownloadStat.

#include "foundation/Object.h"

#include <optional>
#include <string>

namespace ui {
class Image;
}

class AppDownloadStat : public ns::Object {
public:
    using Text = std::optional<std::string>;

    // The app's store id; the table's primary key.
    Text applicationId;
    Text name;
    Text iconUrl;
    // The app's store page address.
    Text itunesUrl;
    // Stored as its PNG encoding; none stores NULL.
    ns::Ref<ui::Image> launcherImage;
    // The download count text.
    Text downloads;
    Text categoryName;
    Text currentPrice;
    // The previous price.
    Text lastPrice;
    Text expireDatetime;
    Text fileSize;
    // A word such as "limited", "free" or "sales".
    Text priceTrend;
    Text language;
    Text currentVersion;
    // The synopsis, column "description" (named apart from description(), the object's own "%@" text).
    Text descriptionText;
};
