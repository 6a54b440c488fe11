/*
 * Turns the apps of the store's update reply into download records. forEachApp unpacks the body
 * and asks the device idiom once. For each map element it builds a maker, which reads the app's id
 * and rank type up front and keeps a view of the app. The visitor picks a version and a variant
 * and calls makeRecord, which copies app, version and variant fields into a new AppUpdateInfo. The
 * maker is a local of the loop, so a visitor may use it only during its own call.
 */
#include "store/AppRecordMaker.h"

#include "models/AppUpdateInfo.h"
#include "store/StoreReply.h"
#include "uikit/Device.h"

#include <algorithm>

namespace {

// A number read as the platform reads it into a signed 32-bit value (clamped); 0 for anything else.
std::int32_t appFieldInt32(StoreReplyView value) { return value.isNumber() ? value.int32Value() : 0; }

// A number read as a signed 64-bit value; 0 for anything else.
std::int64_t appFieldInt64(StoreReplyView value) { return value.isNumber() ? value.integerValue() : 0; }

// A text (empty for any other kind).
std::string appFieldText(StoreReplyView map, std::string_view key) { return std::string(map[key].text()); }

} // namespace

void AppRecordMaker::forEachApp(const ns::Data& body, const AppVisitor& visit)
{
    const StoreReply reply(body);
    const StoreReplyView apps = reply.object().items();
    if (!apps.isArray())
        return;
    // Asked once before the loop rather than per app, since every maker of this reply gets the
    // same answer.
    const bool tablet = deviceIsTablet();
    for (const StoreReplyView app : apps) {
        if (!app.isMap())
            return;
        const AppRecordMaker maker(app, tablet);
        // Skipping here means makeRecord only ever sees a positive id, because makers are built
        // nowhere else.
        if (!maker.hasValidAppId())
            continue;
        visit(maker, app["AllVersion"].items());
    }
}

bool AppRecordMaker::deviceIsTablet()
{
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
}

// Example: on a phone the rank type is 1 whatever "Device" says. On a tablet, a "Device" of 2
// gives 1, while 1, an absent key or a text gives 0, since a non-number reads as 0.
AppRecordMaker::AppRecordMaker(StoreReplyView app, bool tablet)
    : m_app(app)
    , m_appId(appFieldInt32(app["AppId"]))
    , m_rankType(!tablet || appFieldInt32(app["Device"]) == 2 ? 1 : 0)
{
}

ns::Ref<AppUpdateInfo> AppRecordMaker::makeRecord(
    StoreReplyView version, StoreReplyView variant, Variant kind) const
{
    auto record = ns::alloc<AppUpdateInfo>()->init();
    // The id is widened as signed before the unsigned cast; it is positive here, so 123 stays 123.
    record->appId = static_cast<std::uint64_t>(static_cast<std::int64_t>(m_appId));
    record->appName = appFieldText(m_app, "Name");
    record->refrenceLink = appFieldText(m_app, "RLink");
    record->httpAgent = appFieldText(m_app, "HttpAgent");
    record->rankType = m_rankType;
    record->identifier = appFieldText(m_app, "BundleName");
    record->version = appFieldText(version, "VersionNum");
    // cmpVersion starts as the displayed version, because this reply carries no separate compare
    // version.
    record->cmpVersion = record->version;
    record->updateInfo = appFieldText(version, "Desp");
    record->iconUrl = appFieldText(version, "IconUrl");
    const std::string_view size = version["Size"].text();
    // Only the exact text "0" becomes unknown; "0.0", or the empty text a non-text size reads as,
    // is kept as given.
    record->setAppSize(size == "0" ? std::string(AppUpdateInfo::kAppSizeUnknown) : std::string(size));
    record->updateDate = appFieldText(version, "UpdateDate");
    // isCDN follows the variant kind alone, and so does the field pair read next: IpaUrl reads Url
    // and Sha, FastUrl reads FastUrl and Title, and the other pair is not set.
    record->isCDN = kind == Variant::IpaUrl;
    if (kind == Variant::IpaUrl) {
        record->downloadUrl = appFieldText(variant, "Url");
        record->ipaSha = appFieldText(variant, "Sha");
    } else {
        record->downloadUrl = appFieldText(variant, "FastUrl");
        record->downloadName = appFieldText(variant, "Title");
    }
    // A negative size says nothing: it would read as an enormous unsigned one.
    record->totalSize = static_cast<std::uint64_t>(std::max<std::int64_t>(appFieldInt64(variant["TotalByte"]), 0));
    // The minimum system comes from the variant, not the version, so two variants of one version
    // may carry different minimums.
    record->requiredVersion = appFieldText(variant, "MinOs");
    return record;
}
