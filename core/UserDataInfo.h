#pragma once
// A user statistics record: the first date, today's and all-time browse and download counts and money saved,
// and the path of the file it would be kept in. Empty texts and zero counters after init.
// A plain record: used on the thread that holds it.

#include "foundation/Object.h"

#include <cstdint>
#include <string>

class UserDataInfo : public ns::Object {
public:
    std::string FirstDate;
    std::int32_t TodayBrowseCount = 0;
    std::int32_t TodayDownLoadCount = 0;
    std::int32_t TodaySavingMoney = 0;
    std::int32_t HistoryBrowseCount = 0;
    std::int32_t HistoryDownLoadCount = 0;
    std::int32_t HistorySavingMoney = 0;
    std::string plistPath;

    ns::Ref<UserDataInfo> init();
    std::string description() const override;
};
