#pragma once
// The download record the detail screen hands to the download engine for offline caching of a video, and
// the id that names a cached video everywhere (the engine's duplicate check, its file and its database row).
//
// The id is (asset id << 32) | episode index, each read as an integer (a text that is not a number reads
// as 0), so that no two episodes of two videos share an id; both must lie in 0 .. 2^32 - 1, otherwise the
// video has no id and is refused. Any thread.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class AppUpdateInfo;
class PlayerObject;

struct CachedVideoRecord {
    // The id of the episode of the asset; nothing (and `refusal` says why) when either does not fit.
    static std::optional<std::uint64_t> appId(std::string_view assetId, std::string_view assetIdx, std::string* refusal = nullptr);

    // A new record (state 0) of the video at the resolved address: its id, the title, the genre, the asset
    // type as category id, size text "0", version "1.0", the address as download address and referrer, from
    // the store's own server, and the icon at the image server. Null, with a log line naming the video, when
    // the video has no id.
    static ns::Ref<AppUpdateInfo> make(const PlayerObject& record, const std::string& address);
    // The part of such a record that is not read from the video: the id, the title, the asset type as
    // category id, and the fixed fields above (size text, versions, address, server).
    static ns::Ref<AppUpdateInfo> makeItem(std::uint64_t appId, const std::string& title, std::int32_t assetType, const std::string& address);
};
