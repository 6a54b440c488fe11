/*
 * Reads ranked lists through StoreItemReading::readAppList, which makes each record and handles
 * the variants and tracking codes. The lambda here only fills the short-key app fields, looking
 * them up once per item through a key table.
 */
#include "store/AppTopListParser.h"

#include "models/AppUpdateInfo.h"
#include "store/VersionCompare.h"

ns::Value AppTopListParser::getTopAppObjArray(
    std::span<const std::uint8_t> bytes, std::int64_t category, std::int64_t subCategory, std::int64_t rankType)
{
    return readList(bytes, { category, subCategory, rankType }).value(true);
}

StoreItemReading::List AppTopListParser::readList(
    std::span<const std::uint8_t> bytes, const StoreItemReading::TracCodes& codes)
{
    using R = StoreItemReading;
    // The enumerators must stay in the same order as the key texts below, since each indexes the
    // field of the text at its position; for example, ShDate is 6, the seventh key.
    enum Key { ID, Ti, Cv, BID, Si, Ud, ShDate, RLink, HttpAgent, Cr, DlCount };
    // A function-local static, so the table is built once on first use and then shared by every
    // call and thread.
    static const StoreReplyKeys keys { "ID", "Ti", "Cv", "BID", "Si", "Ud", "ShDate", "RLink", "HttpAgent", "Cr", "DlCount" };
    return R::readAppList(bytes, codes, [](StoreReplyView item, AppUpdateInfo& record) {
        const StoreReplyFields fields = item.fields(keys);
        R::readNumber32(fields[ID], record.appId);
        R::readText(fields[Ti], record.appName);
        R::readText(fields[Cv], record.version);
        R::readText(fields[BID], record.identifier);
        R::readText(fields[Si], record.iconUrl);
        R::readText(fields[Ud], record.updateDate);
        R::readText(fields[ShDate], record.shareDate);
        R::readText(fields[RLink], record.refrenceLink);
        R::readText(fields[HttpAgent], record.httpAgent);
        R::readNumberDouble(fields[Cr], record.currentVersionRateStar);
        R::readDecimal32(fields[DlCount], record.downloadCount);
    });
}

// Forwards to the global comparison; the :: prefix keeps the call from resolving to this member.
int AppTopListParser::compareVersions(std::string_view a, std::string_view b) { return ::compareVersions(a, b); }
