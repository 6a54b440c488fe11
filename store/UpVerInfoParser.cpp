#include "store/UpVerInfoParser.h"

#include "models/AppUpdateInfo.h"
#include "store/AppRecordMaker.h"
#include "store/StoreReply.h"

namespace {

using VariantRecords = std::vector<ns::Ref<AppUpdateInfo>>;

// A record for each map of the wrapped variant list, up to the first element that is not a map.
void appendVariantRecords(VariantRecords& records, const AppRecordMaker& maker, const ns::Value& version,
    const char* key, AppRecordMaker::Variant kind)
{
    const ns::Array* variants = StoreReply::items(version[key]);
    if (!variants)
        return;
    for (const ns::Value& variant : *variants) {
        if (!variant.isDictionary())
            return;
        records.push_back(maker.makeRecord(version, variant, kind));
    }
}

} // namespace

std::vector<ns::Ref<AppUpdateInfo>> UpVerInfoParser::getUpVerInfo(const ns::Data& body)
{
    VariantRecords records;
    AppRecordMaker::forEachApp(body, [&records](const AppRecordMaker& maker, const ns::Array& versions) {
        for (const ns::Value& version : versions) {
            if (!version.isDictionary())
                return;
            appendVariantRecords(records, maker, version, "IpaUrl", AppRecordMaker::Variant::IpaUrl);
            appendVariantRecords(records, maker, version, "FastUrl", AppRecordMaker::Variant::FastUrl);
        }
    });
    return records;
}
