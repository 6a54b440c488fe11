#pragma once
// The reading the store catalogue's item lists share (AppTopListParser, AppRecommandParser,
// AdRecommandParser, AppSearchListParser, AppDetailParser): typed field reads, the choice of a package
// variant, the tracking codes and the walk over a wrapped list. Every value is tested for its kind first:
//   a number field is read only when it holds a number (a text there leaves the field as it was);
//   a decimal-text field only when it holds a text, read leniently as a decimal number;
//   a text field is stored as it comes, and only when the key holds a text (missing keys leave it unset).
// Pure functions; any thread.

#include "foundation/Value.h"
#include "store/StoreReplyView.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class AppUpdateInfo;

class StoreItemReading {
public:
    // How a list object read: not a map (or not MessagePack at all), a map without an "_items" array, or
    // a list whose records were made. The records are objects (ns::Ref of the record class).
    struct List {
        enum class Shape { NotAMap, WithoutItems, Items };
        Shape shape = Shape::NotAMap;
        ns::Array records;

        bool hasItems() const { return shape == Shape::Items; }
        // The answer of the list readings' class operations: the records, an empty array, or null for "no
        // list", as the reading's kind answers the two shapes without items.
        ns::Value value(bool emptyWhenNotAMap) const;
    };

    // The three tracking codes given to a record (categoryID, subCategory, rankType).
    struct TracCodes {
        std::int64_t category = 0;
        std::int64_t subCategory = 0;
        std::int64_t rankType = 0;
    };

    // Unpacks the list object at the start of the bytes (StoreReply) and walks its "_items" in order,
    // calling makeRecord for each map; an element that is not a map ends the walk with the records made so
    // far. makeRecord answers null to give no record for an item.
    using RecordMaker = std::function<ns::Value(StoreReplyView item)>;
    static List readList(std::span<const std::uint8_t> bytes, const RecordMaker& makeRecord);

    // The package variant of an item: walks the "_items" of its "Urls" in order, passes over a variant
    // whose "MOS" is newer than the system version (a missing "MOS" is never newer), and chooses the first
    // other variant when it is a map; a variant that is not a map ends the walk with no choice. Empty when
    // nothing is chosen (or "Urls" is not a map).
    static StoreReplyView chosenVariant(StoreReplyView item, std::string_view systemVersion);
    // The device's system version, which the "MOS" test compares with.
    static std::string systemVersion();

    // readList for lists of apps with package variants: an item gets a new AppUpdateInfo only when one of its
    // variants fits this system; `fill` reads the item's own fields into it, then the variant's fields
    // (readVariant) and the tracking codes are added.
    using AppFiller = std::function<void(StoreReplyView item, AppUpdateInfo& record)>;
    static List readAppList(std::span<const std::uint8_t> bytes, const TracCodes& codes, const AppFiller& fill);
    // The package fields of a chosen variant: "Ver", "Sha", "MOS", "Sz", "TotalByte", "Dl" and the CDN type.
    static void readVariant(StoreReplyView variant, AppUpdateInfo& record);

    // Stores the tracking codes in the record: the category in full, the other two clamped to 32 bits.
    static void setTracCodes(AppUpdateInfo& record, const TracCodes& codes);

    // Typed reads of a value into a field; each leaves the field as it was when the value has another kind.
    // A reading gives map[key], or a value of the map's fields (StoreReplyView::fields).
    static void readText(StoreReplyView value, std::string& field);
    static void readNumber32(StoreReplyView value, std::int32_t& field);
    static void readNumber32(StoreReplyView value, std::uint64_t& field);
    static void readNumberDouble(StoreReplyView value, double& field);
    static void readDecimal32(StoreReplyView value, std::uint64_t& field);
    static void readDecimalDouble(StoreReplyView value, double& field);
    // A decimal text read as a signed 64-bit size (a negative size reads as 0).
    static void readDecimalSize(StoreReplyView value, std::uint64_t& field);
    // "Type" as a decimal text: YES for 1, NO for any other value; unchanged when not a text.
    static void readCDNType(StoreReplyView value, bool& field);

    // A signed 32-bit value widened the way an id field holds it.
    static std::uint64_t idOf(std::int32_t value);
};
