#include "store/StoreItemReading.h"

#include "downloads/VersionCompare.h"
#include "foundation/MessagePack.h"
#include "foundation/Text.h"
#include "models/AppUpdateInfo.h"
#include "store/StoreReply.h"
#include "uikit/Device.h"

#include <algorithm>
#include <climits>

ns::Value StoreItemReading::List::value(bool emptyWhenNotAMap) const
{
    switch (shape) {
    case Shape::Items:
        return ns::Value(records);
    case Shape::NotAMap:
        return emptyWhenNotAMap ? ns::Value(ns::Array {}) : ns::Value();
    case Shape::WithoutItems:
        return emptyWhenNotAMap ? ns::Value() : ns::Value(ns::Array {});
    }
    return ns::Value();
}

StoreItemReading::List StoreItemReading::readList(std::span<const std::uint8_t> bytes, const RecordMaker& makeRecord)
{
    List list;
    const ns::Value object = ns::MessagePack::decode(bytes);
    if (!object.isDictionary())
        return list;
    const ns::Array* items = StoreReply::items(object);
    if (!items) {
        list.shape = List::Shape::WithoutItems;
        return list;
    }
    list.shape = List::Shape::Items;
    list.records.reserve(items->size());
    for (const ns::Value& item : *items) {
        if (!item.isDictionary())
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
    const std::string version = systemVersion();
    return readList(bytes, [&](const ns::Value& item) -> ns::Value {
        const ns::Value* variant = chosenVariant(item, version);
        if (!variant)
            return ns::Value();
        auto record = ns::alloc<AppUpdateInfo>()->init();
        fill(item, *record);
        readVariant(*variant, *record);
        setTracCodes(*record, codes);
        return ns::Value(record);
    });
}

void StoreItemReading::readVariant(const ns::Value& variant, AppUpdateInfo& record)
{
    readText(variant, "Ver", record.cmpVersion);
    readText(variant, "Sha", record.ipaSha);
    readText(variant, "MOS", record.requiredVersion);
    if (variant["Sz"].isText())
        record.setAppSize(variant["Sz"].asText());
    readDecimalSize(variant, "TotalByte", record.totalSize);
    readText(variant, "Dl", record.downloadUrl);
    readCDNType(variant, record.isCDN);
}

const ns::Value* StoreItemReading::chosenVariant(const ns::Value& item, std::string_view systemVersion)
{
    const ns::Value& urls = item["Urls"];
    const ns::Array* variants = StoreReply::items(urls);
    if (!variants)
        return nullptr;
    for (const ns::Value& variant : *variants) {
        const ns::Value& mos = variant["MOS"];
        if (mos.isText() && compareVersions(mos.asText(), systemVersion) == 1)
            continue;
        return variant.isDictionary() ? &variant : nullptr;
    }
    return nullptr;
}

std::string StoreItemReading::systemVersion() { return ui::Device::currentDevice().systemVersion(); }

void StoreItemReading::setTracCodes(AppUpdateInfo& record, const TracCodes& codes)
{
    auto clamped = [](std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)); };
    record.categoryID = codes.category;
    record.subCategory = clamped(codes.subCategory);
    record.rankType = clamped(codes.rankType);
}

void StoreItemReading::readText(const ns::Value& map, std::string_view key, std::string& field)
{
    const ns::Value& value = map[key];
    if (value.isText())
        field = value.asText();
}

std::int32_t StoreItemReading::int32Of(const ns::Value& number)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(number.integerValue(), INT32_MIN, INT32_MAX));
}

std::uint64_t StoreItemReading::idOf(std::int32_t value)
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

void StoreItemReading::readNumber32(const ns::Value& map, std::string_view key, std::int32_t& field)
{
    const ns::Value& value = map[key];
    if (value.isNumber())
        field = int32Of(value);
}

void StoreItemReading::readNumber32(const ns::Value& map, std::string_view key, std::uint64_t& field)
{
    const ns::Value& value = map[key];
    if (value.isNumber())
        field = idOf(int32Of(value));
}

void StoreItemReading::readNumberDouble(const ns::Value& map, std::string_view key, double& field)
{
    const ns::Value& value = map[key];
    if (value.isNumber())
        field = value.doubleValue();
}

void StoreItemReading::readDecimal32(const ns::Value& map, std::string_view key, std::uint64_t& field)
{
    const ns::Value& value = map[key];
    // A count below zero says nothing: it would read as an enormous unsigned one.
    if (value.isText())
        field = static_cast<std::uint64_t>(std::max(ns::intValue(value.asText()), 0));
}

void StoreItemReading::readDecimalDouble(const ns::Value& map, std::string_view key, double& field)
{
    const ns::Value& value = map[key];
    if (value.isText())
        field = ns::doubleValue(value.asText());
}

void StoreItemReading::readDecimalSize(const ns::Value& map, std::string_view key, std::uint64_t& field)
{
    const ns::Value& value = map[key];
    if (value.isText())
        field = static_cast<std::uint64_t>(std::max<std::int64_t>(ns::longLongValue(value.asText()), 0));
}

void StoreItemReading::readCDNType(const ns::Value& map, bool& field)
{
    const ns::Value& value = map["Type"];
    if (value.isText())
        field = ns::intValue(value.asText()) == 1;
}
