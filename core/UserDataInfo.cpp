/*
 * Resets the record's first date, and renders that date with today's and all-time counters as one
 * line of description text.
 */
#include "core/UserDataInfo.h"

#include "foundation/Format.h"

ns::Ref<UserDataInfo> UserDataInfo::init()
{
    FirstDate.clear();
    return self<UserDataInfo>();
}

std::string UserDataInfo::description() const
{
    return ns::format("<UserDataInfo first=%@ today=%d/%d/%d history=%d/%d/%d>", FirstDate, TodayBrowseCount,
        TodayDownLoadCount, TodaySavingMoney, HistoryBrowseCount, HistoryDownLoadCount, HistorySavingMoney);
}
