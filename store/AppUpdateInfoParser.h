#pragma once
// The first-version reading of the store's update reply (see AppRecordMaker.h for its keys): at most one
// record per app, in the reply's order. For each app its first version only; from it the first IpaUrl
// variant when that is a map whose "Url" is a text (isCDN), else the first FastUrl variant when that is a
// map whose "FastUrl" is a text, else no record. An app with no versions, or whose "AppId" is not
// positive, gives no record; an app element that is not a map ends the reading with the records made so
// far. A body that is not a MessagePack map with an "_items" array gives an empty list.
// Stateless; any thread.

#include "foundation/Value.h"

#include <vector>

class AppUpdateInfo;

class AppUpdateInfoParser {
public:
    static std::vector<ns::Ref<AppUpdateInfo>> getAppUpdateInfo(const ns::Data& body);
};
