#pragma once
// One row of the play history: the text fields of the played video's index record (copied from the
// PlayerObject of the same names) and its icon image, stored as PNG bytes. An unset field is stored as NULL.
// A plain holder: filled on one thread, then handed to DBPlayerObjectHistoryStat.

#include "foundation/Object.h"

#include <optional>
#include <string>

namespace ui {
class Image;
}

class PlayerObjectHistoryStat : public ns::Object {
public:
    using Text = std::optional<std::string>;

    Text assetName;
    // The index id shared by every episode of a series.
    Text assetId;
    // The episode or issue number.
    Text assetIdx;
    // The item id.
    Text assetIdt;
    // The index record's unique key; the table's primary key.
    Text assetKey;
    Text assetActor;
    Text assetDirector;
    Text assetRegion;
    Text assetPinyin;
    Text iconUrl;
    // Stored as its PNG encoding; none stores NULL.
    ns::Ref<ui::Image> iconImage;
    Text photoUrl;
    Text lastDatetime;
    // The synopsis, column "description" (named apart from description(), the object's own "%@" text).
    Text descriptionText;
    // "10" film, "11" TV series, "12" variety, "13" cartoon.
    Text assetType;
    Text clickTotal;
    Text categoryName;
    Text assetVote;
    Text assetHD;
    Text assetYear;
};
