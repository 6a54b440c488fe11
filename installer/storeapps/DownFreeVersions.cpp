/*
 * Holds pure helpers for the free-download screen. groupByVersion turns the service's flat record
 * list into sections and stamps each record with the shared icon and category. The text helpers
 * build a header from a section's first record and a row's label from each record. isDownloadable
 * gates each row's button.
 */
#include "installer/storeapps/DownFreeVersions.h"

#include "foundation/Format.h"
#include "models/AppUpdateInfo.h"
#include "store/VersionCompare.h"

std::vector<DownFreeVersions::Records> DownFreeVersions::groupByVersion(
    const Records& records, std::int64_t tracCategoryMark)
{
    std::vector<Records> sections;
    if (records.empty())
        return sections;
    // The first record's icon is written into every record it was given, so the caller's records
    // change too.
    const std::string iconUrl = records.front()->iconUrl;
    for (const auto& record : records) {
        // Only neighbouring records merge: versions A, A, B, A give three sections, [A, A], [B]
        // and [A].
        if (sections.empty() || sections.back().front()->cmpVersion != record->cmpVersion)
            sections.emplace_back();
        record->iconUrl = iconUrl;
        record->categoryID = tracCategoryMark;
        sections.back().push_back(record);
    }
    return sections;
}

std::string DownFreeVersions::versionText(const AppUpdateInfo& record)
{
    return ns::format(kVersionFormat, record.version);
}

std::string DownFreeVersions::sizeText(const AppUpdateInfo& record)
{
    return ns::format(kSizeFormat, record.appSize());
}

std::string DownFreeVersions::requirementText(const AppUpdateInfo& record)
{
    // An empty requirement gets the fixed "版本要求未知" text instead of a formatted one.
    return record.requiredVersion.empty() ? std::string(kRequirementUnknown)
                                          : ns::format(kRequirementFormat, record.requiredVersion);
}

std::string DownFreeVersions::rowText(const AppUpdateInfo& record)
{
    return record.isCDN ? std::string(kFastServerText) : record.downloadName;
}

double DownFreeVersions::rowTextWidth(const AppUpdateInfo& record)
{
    return record.isCDN ? kFastServerLabelWidth : kWebDiskLabelWidth;
}

bool DownFreeVersions::isDownloadable(const AppUpdateInfo& record, const std::string& systemVersion)
{
    // Only a result of 1 from compareVersions(required, system) disables the row; any other result
    // enables it.
    return compareVersions(record.requiredVersion, systemVersion) != 1;
}
