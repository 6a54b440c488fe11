/*
 * Turns the update reply into one record per app, version and download variant. AppRecordMaker
 * walks the apps and hands each app's maker and version list to the lambda, which adds a version's
 * IpaUrl variants before its FastUrl variants.
 */
#include "store/UpVerInfoParser.h"

#include "models/AppUpdateInfo.h"
#include "store/AppRecordMaker.h"
#include "store/StoreReplyView.h"

namespace {

using VariantRecords = std::vector<ns::Ref<AppUpdateInfo>>;

// A record for each map of the wrapped variant list, up to the first element that is not a map.
void appendVariantRecords(VariantRecords& records, const AppRecordMaker& maker, StoreReplyView version,
    const char* key, AppRecordMaker::Variant kind)
{
    for (const StoreReplyView variant : version[key].items()) {
        if (!variant.isMap())
            return;
        records.push_back(maker.makeRecord(version, variant, kind));
    }
}

} // namespace

std::vector<ns::Ref<AppUpdateInfo>> UpVerInfoParser::getUpVerInfo(const ns::Data& body)
{
    VariantRecords records;
    AppRecordMaker::forEachApp(body, [&records](const AppRecordMaker& maker, StoreReplyView versions) {
        for (const StoreReplyView version : versions) {
            // The return leaves only this app's lambda call, so forEachApp moves on to the next
            // app with this app's later versions skipped.
            if (!version.isMap())
                return;
            appendVariantRecords(records, maker, version, "IpaUrl", AppRecordMaker::Variant::IpaUrl);
            appendVariantRecords(records, maker, version, "FastUrl", AppRecordMaker::Variant::FastUrl);
        }
    });
    return records;
}
