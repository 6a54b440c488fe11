/*
 * Makes at most one record per app from the update reply. AppRecordMaker does the walk and builds
 * the record; this file chooses which version and which variant feed it.
 */
#include "store/AppUpdateInfoParser.h"

#include "models/AppUpdateInfo.h"
#include "store/AppRecordMaker.h"
#include "store/StoreReplyView.h"

namespace {

// The first element of a wrapped list; empty when the list is missing or empty.
StoreReplyView firstWrappedItem(StoreReplyView wrapped) { return wrapped.items().at(0); }

} // namespace

std::vector<ns::Ref<AppUpdateInfo>> AppUpdateInfoParser::getAppUpdateInfo(const ns::Data& body)
{
    std::vector<ns::Ref<AppUpdateInfo>> records;
    AppRecordMaker::forEachApp(body, [&records](const AppRecordMaker& maker, StoreReplyView versions) {
        // Returning early keeps at(0) from being asked of an empty list.
        if (versions.count() == 0)
            return;
        const StoreReplyView version = versions.at(0);
        const StoreReplyView ipa = firstWrappedItem(version["IpaUrl"]);
        const StoreReplyView fast = firstWrappedItem(version["FastUrl"]);
        // The IpaUrl variant wins whenever its "Url" is a text, so an app with both variants gives
        // a single isCDN record.
        if (ipa["Url"].isText())
            records.push_back(maker.makeRecord(version, ipa, AppRecordMaker::Variant::IpaUrl));
        else if (fast["FastUrl"].isText())
            records.push_back(maker.makeRecord(version, fast, AppRecordMaker::Variant::FastUrl));
    });
    return records;
}
