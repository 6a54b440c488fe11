#pragma once
// The all-versions reading of the store's update reply (see AppRecordMaker.h for its keys): one record per
// app, version and download variant, in the reply's order; per version every IpaUrl record (isCDN, whatever
// its "Url" holds) before every FastUrl record. A version that is not a map ends that app's versions; a
// variant that is not a map ends that variant list. An app whose "AppId" is not positive gives no record;
// an app element that is not a map ends the reading with the records made so far. A body that is not a
// MessagePack map, or a map without an "_items" array, gives an empty list.
// Stateless; any thread.

#include "foundation/Value.h"

#include <vector>

class AppUpdateInfo;

class UpVerInfoParser {
public:
    static std::vector<ns::Ref<AppUpdateInfo>> getUpVerInfo(const ns::Data& body);
};
