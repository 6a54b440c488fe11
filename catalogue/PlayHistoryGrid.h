#pragma once
// The played videos as icons of a launcher grid, as the history screen and the my-videos screen's playlist
// show them: one item per row of the play-history store, its address the screen's item prefix followed by the
// row's key, its picture the row's stored icon (the app's icon when it has none), and a one-letter badge for
// the video's type. A tap on an item opens the shared detail screen with the stored record. Main thread.

#include "foundation/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class LauncherView;
}

struct PlayHistoryGrid {
    // The picture address a new item is saved with (its picture object is not kept by the grid's persistence).
    static constexpr const char* kIconImageURL = "bundle://Icon.png";

    // The badge of a type: "10" 影, "11" 视, "12" 艺, "13" 漫, anything else 影.
    static std::string badgeForAssetType(const std::optional<std::string>& assetType);
    // The store key an item's address stands for: the text after the prefix, so keys that hold a "-"
    // themselves stay whole; for an address of another form, the text after its last "-".
    static std::string keyForItemURL(std::string_view itemURLPrefix, const std::string& url);
    // For every history row, newest first: the item with the row's address gets the row's picture (its title
    // stays), or a new item (the row's title, deletable) is added, animated; then its badge is set.
    static void refreshItems(fw::LauncherView& launcher, std::string_view itemURLPrefix);
    // Removes the items of those keys, animated, without telling the grid's delegate (their rows are gone
    // already), and saves the grid.
    static void dropItems(fw::LauncherView& launcher, std::string_view itemURLPrefix, const std::vector<std::string>& keys);
    // Opens the shared detail screen with the history row of the key and answers YES; NO (nothing opens)
    // when the store holds no row of that key.
    static bool openPlayedVideo(const std::string& key);
};
