#pragma once
// Rows of the app-deals statistics as the app's screens find them: a followed app in the favourites table,
// and an app the user downloaded (or only looked at) with its last price. Written through the stores of the
// current sandbox. Main thread.

#include <optional>
#include <string>

namespace testing_support {

void addFollowedApp(const std::string& applicationId, const std::string& name, const std::string& priceTrend);
void addAppStat(const std::string& applicationId, const std::string& name, std::optional<std::string> lastPrice,
    bool downloaded = true);

} // namespace testing_support
