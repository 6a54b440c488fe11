#include "store/AppUpdateInfoParser.h"

#include "models/AppUpdateInfo.h"
#include "store/AppRecordMaker.h"
#include "store/StoreReply.h"

namespace {

// The first element of a wrapped list; null when the list is missing or empty.
const ns::Value& firstWrappedItem(const ns::Value& wrapped)
{
    const ns::Array* items = StoreReply::items(wrapped);
    return items && !items->empty() ? items->front() : ns::Value::null();
}

} // namespace

std::vector<ns::Ref<AppUpdateInfo>> AppUpdateInfoParser::getAppUpdateInfo(const ns::Data& body)
{
    std::vector<ns::Ref<AppUpdateInfo>> records;
    AppRecordMaker::forEachApp(body, [&records](const AppRecordMaker& maker, const ns::Array& versions) {
        if (versions.empty())
            return;
        const ns::Value& version = versions.front();
        const ns::Value& ipa = firstWrappedItem(version["IpaUrl"]);
        const ns::Value& fast = firstWrappedItem(version["FastUrl"]);
        if (ipa["Url"].isText())
            records.push_back(maker.makeRecord(version, ipa, AppRecordMaker::Variant::IpaUrl));
        else if (fast["FastUrl"].isText())
            records.push_back(maker.makeRecord(version, fast, AppRecordMaker::Variant::FastUrl));
    });
    return records;
}
