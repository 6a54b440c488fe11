/*
 * Turns a player record into a download record for offline caching, with a 64-bit id built from
 * the asset id and the episode index. appId parses both texts, refuses any value outside the
 * unsigned 32-bit range and packs the two. make logs and returns null on a refusal. Otherwise it
 * fills the fixed fields through makeItem and then adds the category and the icon address.
 */
#include "catalogue/CachedVideoRecord.h"

#include "catalogue/ImageServiceAddress.h"
#include "catalogue/PlayerObject.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "models/AppUpdateInfo.h"

#include <limits>

namespace {

// The largest unsigned 32-bit value, 4294967295, held as a signed 64-bit value so that negative
// parse results can be compared with it.
constexpr std::int64_t kCachedVideoPartLimit = std::numeric_limits<std::uint32_t>::max();

bool cachedVideoPartFits(std::int64_t value)
{
    return value >= 0 && value <= kCachedVideoPartLimit;
}

} // namespace

std::optional<std::uint64_t> CachedVideoRecord::appId(std::string_view assetId, std::string_view assetIdx, std::string* refusal)
{
    const std::int64_t asset = ns::longLongValue(assetId);
    const std::int64_t episode = ns::longLongValue(assetIdx);
    if (!cachedVideoPartFits(asset) || !cachedVideoPartFits(episode)) {
        if (refusal) {
            *refusal = "asset id " + std::to_string(asset) + " or episode " + std::to_string(episode)
                + " lies outside 0 to 4294967295";
        }
        return std::nullopt;
    }
    // Example: asset "5" and episode "3" give (5 << 32) | 3 = 21474836483; the range check keeps
    // the episode from spilling into the asset's bits.
    return (static_cast<std::uint64_t>(asset) << 32) | static_cast<std::uint64_t>(episode);
}

ns::Ref<AppUpdateInfo> CachedVideoRecord::make(const PlayerObject& record, const std::string& address)
{
    std::string refusal;
    const auto id = appId(record.assetId().value_or(std::string {}), record.assetIdx().value_or(std::string {}), &refusal);
    if (!id) {
        ns::log("offline caching refused for \"" + record.assetName().value_or(std::string {}) + "\": " + refusal);
        return nullptr;
    }
    auto item = makeItem(*id, record.assetName().value_or(std::string {}), ns::intValue(record.assetType().value_or(std::string {})), address);
    item->category = record.categoryName().value_or(std::string {});
    // The icon path is appended to the image server address as it stands, with no separator added.
    item->iconUrl = imageServiceAddress() + record.iconUrl().value_or(std::string {});
    return item;
}

ns::Ref<AppUpdateInfo> CachedVideoRecord::makeItem(std::uint64_t appId, const std::string& title, std::int32_t assetType, const std::string& address)
{
    auto item = ns::alloc<AppUpdateInfo>()->init();
    item->appId = appId;
    item->appName = title;
    item->categoryID = assetType;
    item->setAppSize("0");
    item->version = "1.0";
    item->cmpVersion = "1.0";
    item->downloadUrl = address;
    item->downloadUrlReal = address;
    item->isCDN = true;
    item->setState(0);
    return item;
}
