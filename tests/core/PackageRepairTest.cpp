#include "core/AppFilePathHelper.h"
#include "core/PackageRepair.h"

#include "KilledChild.h"

#include "foundation/FileIO.h"
#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "support/TempContainer.h"
#include "support/TestArchive.h"
#include "support/WorkingFolderGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using test_archive::Archive;
using test_archive::Entry;

const std::string kMarker(PackageRepair::kStoreMarker.begin(), PackageRepair::kStoreMarker.end());
const std::string kRepaired(PackageRepair::kRepairedComment);
constexpr const char* kMalformedLine = "is a truncated or malformed package archive, left unchanged";

// Deflated, stored, deflated with extras and comments, and a method at the top of its range.
std::vector<Entry> packageEntries()
{
    return {
        { "Payload/App.app/Info.plist", 8, std::string(40, 'i') },
        { "Payload/App.app/icon.png", 0, std::string(17, 'p') },
        { "Payload/App.app/App", 8, std::string(300, 'b'), std::string("UT\x05\x00\x01\x02\x03\x04\x05", 9), "binary" },
        { "odd", 0xFFFF, "z" },
    };
}

class PackageRepairTest : public testing::Test {
protected:
    std::string path(const std::string& name) const
    {
        return ns::stringByAppendingPathComponent(m_container.scratch(), name);
    }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path(name);
        EXPECT_TRUE(ns::writeFileAtomically(file, std::string_view(bytes)));
        return file;
    }
    static std::string contents(const std::string& file) { return ns::readTextFile(file).value_or("<missing>"); }

    testing_support::TempContainer m_container;
};

TEST_F(PackageRepairTest, MarkedArchiveGetsItsMethodsRaisedAndItsCommentReplacedAndNothingElse)
{
    const Archive marked = test_archive::build(packageEntries(), kMarker);
    const Archive expected = test_archive::build(test_archive::repaired(packageEntries()), kRepaired);
    const std::string file = write("marked.ipa", marked.bytes);

    ns::LogCapture log;
    EXPECT_EQ(AppFilePathHelper::getInstance().handleZipFile(file), 0);
    EXPECT_EQ(contents(file), expected.bytes);
    EXPECT_TRUE(log.lines().empty());

    // Spelled out for the first two entries: 8 becomes 9 and 0 stays 0, in local and central headers.
    const std::string repaired = contents(file);
    EXPECT_EQ(test_archive::get16(repaired, marked.localMethodPositions[0]), 9);
    EXPECT_EQ(test_archive::get16(repaired, marked.centralMethodPositions[0]), 9);
    EXPECT_EQ(test_archive::get16(repaired, marked.localMethodPositions[1]), 0);
    EXPECT_EQ(test_archive::get16(repaired, marked.centralMethodPositions[1]), 0);
    EXPECT_EQ(test_archive::get16(repaired, marked.localMethodPositions[3]), 0); // kept to 16 bits

    // Repaired once only: the marker is gone.
    EXPECT_EQ(PackageRepair::repairFile(file), 0);
    EXPECT_EQ(contents(file), expected.bytes);
}

// A kill at any write of the repair leaves the marked file or the whole repaired one, so the next repair
// completes it: a method raised by a killed repair is never raised again (8 never becomes 10).
TEST_F(PackageRepairTest, AKillAtAnyWriteLeavesTheMarkedOrTheRepairedFileAndTheNextRepairCompletesIt)
{
    std::vector<Entry> entries = packageEntries();
    entries.push_back({ "Payload/App.app/Assets.car", 8, std::string(150000, 'a') }); // copied in several parts
    const std::string marked = test_archive::build(entries, kMarker).bytes;
    const std::string expected = test_archive::build(test_archive::repaired(entries), kRepaired).bytes;
    const std::string file = path("killed.ipa");

    int kills = 0;
    for (int write = 1; write < 100; ++write) {
        ASSERT_TRUE(ns::writeFileAtomically(file, std::string_view(marked)));
        const bool killed = killed_child::runKilledAtWrite(write, [&file] { PackageRepair::repairFile(file); });
        const std::string left = contents(file);
        EXPECT_TRUE(left == marked || left == expected) << "killed at write " << write;
        EXPECT_EQ(PackageRepair::repairFile(file), 0);
        // Compared as a yes or no: a failure would print all of the file's bytes.
        EXPECT_TRUE(contents(file) == expected) << "killed at write " << write;
        // The temporary file a killed repair left beside it went with the next repair.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_container.scratch()), std::filesystem::directory_iterator()), 1)
            << "killed at write " << write;
        if (!killed)
            break;
        ++kills;
    }
    EXPECT_GT(kills, 5);
}

// A package named without a folder lies in the working folder, and so do its repair's temporary files: the
// repair and the copy first remove what a killed one left there, and nothing else.
TEST_F(PackageRepairTest, APackageNamedWithoutAFolderHasTheLeftoversBesideItRemoved)
{
    const std::string marked = test_archive::build(packageEntries(), kMarker).bytes;
    const std::string expected = test_archive::build(test_archive::repaired(packageEntries()), kRepaired).bytes;
    write("k.zip", marked);
    write("notes.txt.backup", "kept");
    for (const char* target : { "k.zip", "copy.zip" })
        write(ns::atomicWriteTemporaryPath(target, "Ab12Cd"), "part of a killed repair");
    const testing_support::WorkingFolderGuard inScratch(m_container.scratch());

    EXPECT_EQ(PackageRepair::repairFile("k.zip"), 0);
    EXPECT_EQ(PackageRepair::copyRepaired(path("k.zip"), "copy.zip", "the copy"), 0);
    EXPECT_TRUE(contents(path("k.zip")) == expected);
    EXPECT_TRUE(contents(path("copy.zip")) == expected);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_container.scratch()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "copy.zip", "k.zip", "notes.txt.backup" }));
}

TEST_F(PackageRepairTest, MarkedArchiveWithoutEntriesGetsOnlyItsCommentReplaced)
{
    const std::string file = write("empty.ipa", test_archive::build({}, kMarker).bytes);
    EXPECT_EQ(PackageRepair::repairFile(file), 0);
    EXPECT_EQ(contents(file), test_archive::build({}, kRepaired).bytes);
}

void appendLittleEndian(std::string& bytes, std::uint64_t value, int length)
{
    for (int byte = 0; byte < length; ++byte)
        bytes.push_back(static_cast<char>(value >> (8 * byte)));
}

// The archive with the ZIP64 end record and its locator before its end record, as an archive with many
// entries has them.
std::string withZip64EndRecords(Archive archive)
{
    const std::uint64_t directory = archive.centralHeaderPositions.at(0);
    const std::uint64_t record = archive.endRecordPosition;
    std::string records;
    appendLittleEndian(records, 0x06064b50, 4);
    appendLittleEndian(records, 44, 8); // the record's size after this field
    appendLittleEndian(records, 45, 2); // made by
    appendLittleEndian(records, 45, 2); // needed
    appendLittleEndian(records, 0, 8);  // disks
    appendLittleEndian(records, archive.centralHeaderPositions.size(), 8);
    appendLittleEndian(records, archive.centralHeaderPositions.size(), 8);
    appendLittleEndian(records, record - directory, 8);
    appendLittleEndian(records, directory, 8);
    appendLittleEndian(records, 0x07064b50, 4);
    appendLittleEndian(records, 0, 4);
    appendLittleEndian(records, record, 8);
    appendLittleEndian(records, 1, 4);
    archive.bytes.insert(record, records);
    return archive.bytes;
}

// A marked archive with the 64-bit end records is repaired as any: the walk passes them, and they stay.
TEST_F(PackageRepairTest, MarkedArchiveWithZip64EndRecordsIsRepairedToo)
{
    const std::string file = write("zip64.ipa", withZip64EndRecords(test_archive::build(packageEntries(), kMarker)));
    ns::LogCapture log;
    EXPECT_EQ(PackageRepair::repairFile(file), 0);
    // Compared as a yes or no: a failure would print all of the file's bytes.
    const std::string expected
        = withZip64EndRecords(test_archive::build(test_archive::repaired(packageEntries()), kRepaired));
    EXPECT_TRUE(contents(file) == expected);
    EXPECT_TRUE(log.lines().empty());
}

struct UnchangedCase {
    const char* name;
    std::function<std::string()> bytes;
    bool logsMalformed;
};

void PrintTo(const UnchangedCase& c, std::ostream* out)
{
    *out << c.name;
}

class PackageLeftUnchangedTest : public PackageRepairTest, public testing::WithParamInterface<UnchangedCase> {};

TEST_P(PackageLeftUnchangedTest, AnswersZeroAndLeavesEveryByte)
{
    const UnchangedCase& c = GetParam();
    const std::string original = c.bytes();
    const std::string file = write("package.ipa", original);
    ns::LogCapture log;
    EXPECT_EQ(PackageRepair::repairFile(file), 0);
    EXPECT_EQ(contents(file), original);
    if (c.logsMalformed) {
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], file + " " + kMalformedLine);
    } else {
        EXPECT_TRUE(log.lines().empty());
    }
}

std::string markedBytes()
{
    return test_archive::build(packageEntries(), kMarker).bytes;
}

// A marked archive whose second entry's compressed size is changed by `edit`.
std::string withSecondEntrySize(const std::function<std::uint32_t(const Archive&)>& size)
{
    Archive archive = test_archive::build(packageEntries(), kMarker);
    test_archive::put32(archive.bytes, archive.localCompressedSizePositions[1], size(archive));
    return archive.bytes;
}

INSTANTIATE_TEST_SUITE_P(Packages, PackageLeftUnchangedTest,
    testing::Values(
        UnchangedCase { "OtherFourByteComment", [] { return test_archive::build(packageEntries(), "ABCD").bytes; },
            false },
        UnchangedCase { "ShorterComment",
            [] { return test_archive::build(packageEntries(), kMarker.substr(0, 3)).bytes; }, false },
        UnchangedCase { "LongerComment", [] { return test_archive::build(packageEntries(), kMarker + "!").bytes; },
            false },
        UnchangedCase { "NoComment", [] { return test_archive::build(packageEntries(), "").bytes; }, false },
        UnchangedCase { "VideoFile",
            [] { return std::string("\x00\x00\x00\x18" "ftypmp42\x00\x00\x00\x00mp42isom", 24) + std::string(4000, 'v'); },
            false },
        // Data after the entries that is no header: the walk stops there, as on any other bytes.
        UnchangedCase { "UnknownRecordAfterEntries",
            [] {
                Archive archive = test_archive::build(packageEntries(), kMarker);
                const std::size_t central = archive.centralMethodPositions[0] - 10;
                archive.bytes[central + 3] = '\x08';
                return archive.bytes;
            },
            false },
        UnchangedCase { "TruncatedInsideALocalHeader", [] { return markedBytes().substr(0, 20); }, true },
        UnchangedCase { "TruncatedInsideTheEntries", [] { return markedBytes().substr(0, 200); }, true },
        UnchangedCase { "TruncatedInsideACentralHeader",
            [] {
                const Archive archive = test_archive::build(packageEntries(), kMarker);
                return archive.bytes.substr(0, archive.centralMethodPositions[2] + 4);
            },
            true },
        UnchangedCase { "TruncatedInsideTheEndRecord",
            [] {
                const Archive archive = test_archive::build(packageEntries(), kMarker);
                return archive.bytes.substr(0, archive.endRecordPosition + 12);
            },
            true },
        UnchangedCase { "TruncatedInsideTheMarker", [] { const std::string b = markedBytes(); return b.substr(0, b.size() - 2); },
            true },
        UnchangedCase { "SizeRunsPastTheEnd", [] { return withSecondEntrySize([](const Archive&) { return 0x7FFFFFF0u; }); },
            true },
        // In 32-bit position arithmetic this size wraps back to the first header, over and over.
        UnchangedCase { "SizeWrapsAPositionBackIntoTheFile",
            [] {
                return withSecondEntrySize([](const Archive& archive) {
                    const std::size_t second = archive.localMethodPositions[1] - 8;
                    const std::size_t name = packageEntries()[1].name.size();
                    return static_cast<std::uint32_t>(0x100000000ULL - (second + 30 + name));
                });
            },
            true },
        UnchangedCase { "SizeBeyondTwoGigabytes",
            [] { return withSecondEntrySize([](const Archive&) { return 0xFFFFFFFFu; }); }, true }),
    [](const testing::TestParamInfo<UnchangedCase>& info) { return std::string(info.param.name); });

TEST_F(PackageRepairTest, UnreadableOrTooShortFilesAnswerMinusOneWithTheirLogLine)
{
    struct Case {
        std::string file;
        std::string line;
    };
    const std::string missing = path("missing.ipa");
    const std::vector<Case> cases {
        { missing, missing + " open error" },
        { m_container.scratch(), m_container.scratch() + " open error" },
        { write("empty.ipa", ""), "file size not large than 4." },
        { write("three.ipa", "PK\x05"), "file size not large than 4." },
    };
    for (const Case& c : cases) {
        ns::LogCapture log;
        EXPECT_EQ(PackageRepair::repairFile(c.file), -1) << c.file;
        EXPECT_EQ(log.lines(), std::vector<std::string> { c.line }) << c.file;
    }
    EXPECT_EQ(contents(path("three.ipa")), "PK\x05");
}

TEST_F(PackageRepairTest, FourBytesThatAreNoArchiveAnswerZero)
{
    const std::string file = write("four.ipa", "PK\x05\x06");
    ns::LogCapture log;
    // An end record signature with nothing after it is a truncated archive.
    EXPECT_EQ(PackageRepair::repairFile(file), 0);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(PackageRepair::repairFile(write("text.ipa", "text")), 0);
}

} // namespace
