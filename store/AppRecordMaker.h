#pragma once
// Walks the apps of the store's update reply and makes the download records of each; both readings of
// that reply (AppUpdateInfoParser, UpVerInfoParser) use it. An app element is a map:
//   "AppId" (number: the store id, read as a signed 32-bit value), "Name", "BundleName", "RLink",
//   "HttpAgent" (texts), "Device" (number; 2 is a tablet app), "AllVersion" (the versions, wrapped);
// a version: "VersionNum", "Desp", "IconUrl", "Size", "UpdateDate" (texts), "IpaUrl" and "FastUrl" (the
// download variants, wrapped); an IpaUrl variant: "Url", "Sha", "MinOs" (texts), "TotalByte" (number);
// a FastUrl variant: "FastUrl", "Title", "MinOs" (texts), "TotalByte" (number).
// A value of another kind than named reads as empty (texts) or 0 (numbers); keys not named are not read.
// The size text "0" becomes AppUpdateInfo::kAppSizeUnknown. rankType is 1 on a phone; on a tablet 1 for an
// app whose "Device" is 2, else 0. Records are new (state 0) and unshared. Any thread.

#include "foundation/Value.h"
#include "store/StoreReplyView.h"

#include <cstdint>
#include <functional>

class AppUpdateInfo;

class AppRecordMaker {
public:
    // Where a record's download comes from: the store's own fast server ("IpaUrl", isCDN) or a web-disk
    // page ("FastUrl").
    enum class Variant { IpaUrl, FastUrl };

    // Walks the apps of an update reply as both readings do: unpacks the body (StoreReply; a body that is
    // not a MessagePack map with an "_items" array has no apps), finds out once whether the device is a
    // tablet, and calls visit, in order, with a maker for each app and the app's versions (the "_items" of
    // its "AllVersion"; an empty view, with no elements, when missing). An app element that is not a map
    // ends the walk; an app whose "AppId" is not positive is passed over.
    using AppVisitor = std::function<void(const AppRecordMaker& maker, StoreReplyView versions)>;
    static void forEachApp(const ns::Data& body, const AppVisitor& visit);

    // A record of the app, the version and the variant element (all maps; anything else reads as empty).
    ns::Ref<AppUpdateInfo> makeRecord(StoreReplyView version, StoreReplyView variant, Variant kind) const;

private:
    AppRecordMaker(StoreReplyView app, bool tablet);

    static bool deviceIsTablet();
    // Whether the app may give records: its store id is positive. An absent, non-numeric, zero or negative
    // "AppId" gives none.
    bool hasValidAppId() const { return m_appId > 0; }

    StoreReplyView m_app;
    std::int32_t m_appId = 0;
    std::int32_t m_rankType = 1;
};
