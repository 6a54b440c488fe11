/*
 * Shared reading of the catalogue's item lists. readList parses the body once and passes each list
 * item to a caller's record maker. readAppList's maker picks a package variant that fits this
 * system, creates the AppUpdateInfo, lets the caller fill it, then adds the variant's fields and
 * the tracking codes. Each typed reader checks the value's kind first, so wrong or missing values
 * leave the field as it was.
 */
#include "store/StoreItemReading.h"

#include "foundation/Text.h"
#include "models/AppUpdateInfo.h"
#include "store/StoreReply.h"
#include "store/VersionCompare.h"
#include "uikit/Device.h"

#include <algorithm>
#include <climits>

ns::Value StoreItemReading::List::value(bool emptyWhenNotAMap) const
{
    // With emptyWhenNotAMap true, a non-map answers an empty array and a map without "_items"
    // answers null. With false, the two answers swap.
    switch (shape) {
    case Shape::Items:
        return ns::Value(records);
    case Shape::NotAMap:
        return emptyWhenNotAMap ? ns::Value(ns::Array {}) : ns::Value();
    case Shape::WithoutItems:
        return emptyWhenNotAMap ? ns::Value() : ns::Value(ns::Array {});
    }
    // Reached only for a value outside the three shapes.
    return ns::Value();
}

StoreItemReading::List StoreItemReading::readList(std::span<const std::uint8_t> bytes, const RecordMaker& makeRecord)
{
    List list;
    // The views read below point into this reply, so it stays in scope for the whole walk.
    const StoreReply reply(bytes);
    const StoreReplyView object = reply.object();
    if (!object.isMap())
        return list;
    const StoreReplyView items = object.items();
    if (!items.isArray()) {
        list.shape = List::Shape::WithoutItems;
        return list;
    }
    list.shape = List::Shape::Items;
    // The declared count is bounded, because StoreReply refuses a container that declares more
    // elements than the body holds.
    list.records.reserve(items.count());
    for (const StoreReplyView item : items) {
        // Any items after a non-map element are dropped, maps included.
        if (!item.isMap())
            break;
        ns::Value record = makeRecord(item);
        if (!record.isNull())
            list.records.push_back(std::move(record));
    }
    return list;
}

StoreItemReading::List StoreItemReading::readAppList(
    std::span<const std::uint8_t> bytes, const TracCodes& codes, const AppFiller& fill)
{
    // The version is read once per list, not once per item. The lambda's reference to it is used
    // only while readList runs.
    const std::string version = systemVersion();
    return readList(bytes, [&](StoreReplyView item) -> ns::Value {
        const StoreReplyView variant = chosenVariant(item, version);
        if (variant.isMissing())
            return ns::Value();
        auto record = ns::alloc<AppUpdateInfo>()->init();
        fill(item, *record);
        readVariant(variant, *record);
        setTracCodes(*record, codes);
        return ns::Value(record);
    });
}

void StoreItemReading::readVariant(StoreReplyView variant, AppUpdateInfo& record)
{
    // The enumerators index fields in the order of the keys below, so the two lists must change
    // together.
    enum Key { Ver, Sha, MOS, Sz, TotalByte, Dl, Type };
    static const StoreReplyKeys keys { "Ver", "Sha", "MOS", "Sz", "TotalByte", "Dl", "Type" };
    const StoreReplyFields fields = variant.fields(keys);
    readText(fields[Ver], record.cmpVersion);
    readText(fields[Sha], record.ipaSha);
    readText(fields[MOS], record.requiredVersion);
    if (const StoreReplyView size = fields[Sz]; size.isText())
        record.setAppSize(std::string(size.text()));
    readDecimalSize(fields[TotalByte], record.totalSize);
    readText(fields[Dl], record.downloadUrl);
    readCDNType(fields[Type], record.isCDN);
}

StoreReplyView StoreItemReading::chosenVariant(StoreReplyView item, std::string_view systemVersion)
{
    for (const StoreReplyView variant : item["Urls"].items()) {
        const StoreReplyView mos = variant["MOS"];
        // With system version "12.0", a variant with MOS "14.0" is passed over, and the next one,
        // with MOS "11.0" or no MOS, is chosen.
        if (mos.isText() && compareVersions(mos.text(), systemVersion) == 1)
            continue;
        return variant.isMap() ? variant : StoreReplyView();
    }
    return {};
}

std::string StoreItemReading::systemVersion() { return ui::Device::currentDevice().systemVersion(); }

void StoreItemReading::setTracCodes(AppUpdateInfo& record, const TracCodes& codes)
{
    // A rankType of 5000000000 is stored as 2147483647 instead of wrapping.
    auto clamped = [](std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); };
    record.categoryID = codes.category;
    record.subCategory = clamped(codes.subCategory);
    record.rankType = clamped(codes.rankType);
}

void StoreItemReading::readText(StoreReplyView value, std::string& field)
{
    if (value.isText())
        field.assign(value.text());
}

std::uint64_t StoreItemReading::idOf(std::int32_t value)
{
    // The value is sign-extended before the unsigned cast, so -1 becomes 0xFFFFFFFFFFFFFFFF and 5
    // stays 5.
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

void StoreItemReading::readNumber32(StoreReplyView value, std::int32_t& field)
{
    if (value.isNumber())
        field = value.int32Value();
}

void StoreItemReading::readNumber32(StoreReplyView value, std::uint64_t& field)
{
    if (value.isNumber())
        field = idOf(value.int32Value());
}

void StoreItemReading::readNumberDouble(StoreReplyView value, double& field)
{
    if (value.isNumber())
        field = value.doubleValue();
}

void StoreItemReading::readDecimal32(StoreReplyView value, std::uint64_t& field)
{
    // A count below zero says nothing: it would read as an enormous unsigned one.
    if (value.isText())
        field = static_cast<std::uint64_t>(std::max(ns::intValue(value.text()), 0));
}

void StoreItemReading::readDecimalDouble(StoreReplyView value, double& field)
{
    if (value.isText())
        field = ns::doubleValue(value.text());
}

void StoreItemReading::readDecimalSize(StoreReplyView value, std::uint64_t& field)
{
    // The 64-bit read keeps sizes past 4 GB, and a text like "-12" stores 0.
    if (value.isText())
        field = static_cast<std::uint64_t>(std::max<std::int64_t>(ns::longLongValue(value.text()), 0));
}

void StoreItemReading::readCDNType(StoreReplyView value, bool& field)
{
    // "1" sets YES; "0" or "2" sets NO.
    if (value.isText())
        field = ns::intValue(value.text()) == 1;
}
