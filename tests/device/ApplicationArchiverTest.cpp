#include "device/ApplicationArchiver.h"

#include "device/InstalledApplications.h"
#include "device/PhoneMedia.h"
#include "device/ZipArchive.h"
#include "foundation/FileIO.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "support/TempContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace application_archiver_tests {

// The archive the phone writes is one that the archive reader walks: one stored entry, the application's
// Info.plist in its folder, whose data is the list the phone keeps for it.
TEST(ApplicationArchiverTest, TheArchiveReadsBackAsOneStoredInfoPlist)
{
    testing_support::TempContainer container;
    const std::string identifier = "com.example.notes";
    ASSERT_TRUE(device::InstalledApplications::write({ { identifier,
        ns::Dictionary { { device::InstalledApplications::kNameKey, "Notes" },
            { device::InstalledApplications::kVersionKey, "2.1" } } } }));
    ASSERT_TRUE(device::ApplicationArchiver::archive(identifier));
    const auto bytes
        = ns::readFile(*device::PhoneMedia::localPath(*device::ApplicationArchiver::archivePath(identifier)));
    ASSERT_TRUE(bytes);

    const device::ZipArchive archive(bytes->size(),
        [&bytes](std::uint64_t position, std::uint8_t* buffer, std::size_t length) {
            std::memcpy(buffer, bytes->data() + position, length);
            return true;
        });
    const auto endRecord = archive.findEndRecord();
    ASSERT_TRUE(endRecord);
    EXPECT_EQ(endRecord->entryCount, 1);
    EXPECT_EQ(endRecord->commentPosition(), bytes->size());
    std::vector<device::ZipEntry> entries;
    EXPECT_TRUE(archive.forEachEntry(*endRecord, [&entries](const device::ZipEntry& entry) {
        entries.push_back(entry);
        return true;
    }));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Payload/Notes.app/Info.plist");
    EXPECT_EQ(entries[0].header.method, device::zip::kMethodStored);
    const auto data = archive.storedData(entries[0].header);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), entries[0].header.size);
    const ns::Value info = ns::PropertyList::dictionaryWithContentsOfData(*data);
    EXPECT_EQ(info["CFBundleIdentifier"].stringValue(), identifier);
    EXPECT_EQ(info["CFBundleVersion"].stringValue(), "2.1");
    EXPECT_EQ(info["CFBundleDisplayName"].stringValue(), "Notes");
}

} // namespace application_archiver_tests
