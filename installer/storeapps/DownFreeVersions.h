#pragma once
// The pure rules of the free-download screen: how the store's all-versions records are grouped into the
// table's sections, the texts of a section's header and a row's label, and whether a record can be
// downloaded on the device's system version. Any thread.

#include "foundation/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class AppUpdateInfo;

struct DownFreeVersions {
    using Records = std::vector<ns::Ref<AppUpdateInfo>>;

    static constexpr const char* kVersionFormat = "版本 %@";
    static constexpr const char* kSizeFormat = "(%@)";
    static constexpr const char* kRequirementFormat = "要求系统%@或更高版本";
    static constexpr const char* kRequirementUnknown = "版本要求未知";
    static constexpr const char* kFastServerText = "高速下载";
    static constexpr double kFastServerLabelWidth = 100;
    static constexpr double kWebDiskLabelWidth = 150;

    // Consecutive records with the same cmpVersion form one section, in the service's order. Every record
    // takes the first record's iconUrl and the tracking category. No records, no sections.
    static std::vector<Records> groupByVersion(const Records& records, std::int64_t tracCategoryMark);

    // The header's texts, from the section's first record.
    static std::string versionText(const AppUpdateInfo& record);
    static std::string sizeText(const AppUpdateInfo& record);
    static std::string requirementText(const AppUpdateInfo& record);

    // A row's label: "高速下载" for the store's fast server, the web-disk file's title otherwise; and its width.
    static std::string rowText(const AppUpdateInfo& record);
    static double rowTextWidth(const AppUpdateInfo& record);

    // Whether the record's required system version is not newer than the device's (an empty requirement
    // never is).
    static bool isDownloadable(const AppUpdateInfo& record, const std::string& systemVersion);
};
