#pragma once
// The tracking category code of an application item (AppUpdateInfo::categoryID and the column CategoryID): the
// list that made the item. A cached video carries its asset type (10 to 13) in that field instead. No list
// uses 5010.

#include <cstdint>

enum TracCategory : std::int32_t {
    TracCategoryAdList = 5001,
    TracCategoryRecommendList = 5002,
    // The update list the installation manager builds.
    TracCategoryUpdateList = 5003,
    TracCategorySearch = 5004,
    TracCategorySearchAd = 5005,
    // Set by no list: storing the unsupported state removes an item of either code, and the installation
    // manager compares them after an installation.
    TracCategoryUnlisted1 = 5006,
    TracCategoryUnlisted2 = 5007,
    // Apps of a topic (a topic list gives the number whose digits are "5008" followed by the topic id); the
    // download engine's start-up load also gives it to a stored row whose CategoryID is 0.
    TracCategoryTopic = 5008,
    TracCategorySameAuthor = 5009,
    // The also-bought list inside an application's detail.
    TracCategoryAlsoBought = 5011,
    // Re-installation of a local package.
    TracCategoryReinstall = 5012,
    // The screenshot advert of an application's detail.
    TracCategoryScreenshotAd = 5013,
};
