/*
 * Tests device::ZipArchive, a reader that reaches archive bytes only through a callback given a
 * position, a buffer and a length. test_archive::build makes archives in memory and reports where
 * each record lies; the tests then patch bytes at fixed field offsets to make broken or Zip64
 * archives. The parameterized read cases check the search for the end record, the walk of the
 * central directory and each entry's stored data. Other tests check single records' fields and
 * extents, and readContents' checks of method, size and checksum as it hands contents out in
 * bounded pieces.
 */
#include "device/ZipArchive.h"

#include "support/TestArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zip_archive_tests {

using test_archive::Archive;
using test_archive::Entry;

// A deflated entry with an extra field and a comment, a stored one, and one with an empty name.
std::vector<Entry> entries()
{
    // The fields here are the name, the method, the data, then the extra field and the comment.
    // The cases below index these entries by position (0, 1, 2), so reordering them changes which
    // entry each edit hits.
    return {
        { "Payload/App.app/Info.plist", 8, std::string(40, 'i'), std::string("UT\x05\x00\x01\x02\x03\x04\x05", 9),
            "info" },
        { "Payload/App.app/icon.png", 0, std::string(17, 'p') },
        { "", 8, "z" },
    };
}

// The names, in directory order, that a whole walk should report.
std::vector<std::string> namesOf(const std::vector<Entry>& entries)
{
    std::vector<std::string> out;
    for (const Entry& entry : entries)
        out.push_back(entry.name);
    return out;
}

// Each entry's data as the bytes storedData should give back, wrapped in optional so that a case
// can mark one entry unreadable with nullopt.
std::vector<std::optional<std::string>> dataOf(const std::vector<Entry>& entries)
{
    std::vector<std::optional<std::string>> out;
    for (const Entry& entry : entries)
        out.push_back(entry.data);
    return out;
}

// The archive over bytes in memory, which must outlive it. The reader promises to read inside them only; the
// sanitizers check it.
device::ZipArchive archiveOver(const std::string& bytes)
{
    // The callback always answers true, so every refusal seen in the cases comes from the reader's
    // own checks and not from a failed read.
    return device::ZipArchive(bytes.size(),
        [&bytes](std::uint64_t position, std::uint8_t* buffer, std::size_t length) {
            std::memcpy(buffer, bytes.data() + position, length);
            return true;
        });
}

// What a reader makes of an archive: the end record's place, then whether the central directory walks whole,
// the names it met and the stored data of each.
struct ReadCase {
    const char* name;
    std::function<std::string()> bytes;
    // Empty when no end record should be found; then the walk is not tried and the fields after
    // this one are not checked.
    std::optional<std::size_t> endRecordPosition;
    // Whether forEachEntry reports the whole directory walked. names and data hold the entries
    // visited before any failure.
    bool walks = true;
    std::vector<std::string> names {};
    std::vector<std::optional<std::string>> data {};
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class ZipArchiveReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ZipArchiveReadTest, FindsTheEndRecordAndWalksTheDirectoryInsideTheArchive)
{
    const ReadCase& c = GetParam();
    const std::string bytes = c.bytes();
    const device::ZipArchive archive = archiveOver(bytes);
    const auto endRecord = archive.findEndRecord();
    // Presence must agree before the position is compared; a case that expects no end record ends
    // here.
    ASSERT_EQ(endRecord.has_value(), c.endRecordPosition.has_value());
    if (!endRecord)
        return;
    EXPECT_EQ(endRecord->position, *c.endRecordPosition);

    std::vector<std::string> names;
    std::vector<std::optional<std::string>> data;
    // The visitor always goes on, so the failure of one entry's stored data becomes a nullopt in
    // the list instead of stopping the walk.
    const bool walked = archive.forEachEntry(*endRecord, [&](const device::ZipEntry& entry) {
        names.push_back(entry.name);
        const auto stored = archive.storedData(entry.header);
        data.push_back(stored ? std::optional<std::string>(std::string(stored->begin(), stored->end())) : std::nullopt);
        return true;
    });
    EXPECT_EQ(walked, c.walks);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(data, c.data);
}

// The comment follows the end record, so the cases with a comment still expect the position from a
// build without one.
std::size_t endOf(const std::vector<Entry>& entries, const std::string& comment)
{
    return test_archive::build(entries, comment).endRecordPosition;
}

// The archive of entries() with `edit` applied to its bytes.
std::function<std::string()> edited(const std::function<void(Archive&)>& edit)
{
    // The edit is captured by copy, so the bytes can be built later, when gtest runs the case,
    // after edited has returned.
    return [edit] {
        Archive archive = test_archive::build(entries(), "");
        edit(archive);
        return archive.bytes;
    };
}

// Byte offsets of fields within a central directory header, and (the last) within the end record,
// where the edits below patch values.
constexpr std::size_t kCentralNameLengthOffset = 28;
constexpr std::size_t kCentralCompressedSizeOffset = 20;
constexpr std::size_t kCentralLocalOffsetOffset = 42;
constexpr std::size_t kEndDirectoryOffsetOffset = 16;

// Writes the lowest byte first: the value 0x0102 with length 2 becomes 0x02, then 0x01.
void appendLittleEndian(std::string& bytes, std::uint64_t value, int length)
{
    for (int byte = 0; byte < length; ++byte)
        bytes.push_back(static_cast<char>(value >> (8 * byte)));
}

// Writes a 64-bit value as two little-endian 32-bit halves, the low one first.
void put64(std::string& bytes, std::size_t position, std::uint64_t value)
{
    test_archive::put32(bytes, position, static_cast<std::uint32_t>(value));
    test_archive::put32(bytes, position + 4, static_cast<std::uint32_t>(value >> 32));
}

// The Zip64 extra field holding the values.
std::string zip64Extra(std::initializer_list<std::uint64_t> values)
{
    std::string bytes;
    // The id and the data size come first; the size counts 8 bytes for each value, so three values
    // give 24.
    appendLittleEndian(bytes, device::zip::kZip64ExtraId, 2);
    appendLittleEndian(bytes, 8 * values.size(), 2);
    for (const std::uint64_t value : values)
        appendLittleEndian(bytes, value, 8);
    return bytes;
}

// An archive that uses the 64-bit records, and where they are.
struct Zip64Archive {
    Archive archive;
    // The local header starts at offset 0, so this is also the extra field's absolute offset.
    std::size_t localExtraPosition = 0;
    std::size_t centralExtraPosition = 0;
    std::size_t recordPosition = 0; // the ZIP64 end record
    std::size_t locatorPosition = 0;
};

const std::string kZip64Contents = "stored bytes";

// One stored entry whose headers defer their sizes (the central one its local header offset too) to the Zip64
// extra field, then the ZIP64 end record and its locator before an end record whose count, size and offset
// defer to them: the records of an archive past the classic limits, on a small scale.
Zip64Archive zip64Archive()
{
    // The data are stored, so the compressed size and the size are the same.
    const std::uint64_t length = kZip64Contents.size();
    // The extra field holds the size, the compressed size and a local header offset of 0; the size
    // field itself holds only the marker, and the checksum is the real one.
    const Entry entry { "big.bin", device::zip::kMethodStored, kZip64Contents, zip64Extra({ length, length, 0 }), {},
        device::zip::kZip64Field, test_archive::checksumOf(kZip64Contents) };
    Zip64Archive made { test_archive::build({ entry }, "") };
    std::string& bytes = made.archive.bytes;
    const std::size_t central = made.archive.centralHeaderPositions[0];
    // build wrote the real compressed sizes and offset; replacing them with the marker forces a
    // reader to take these values from the extra field.
    test_archive::put32(bytes, made.archive.localCompressedSizePositions[0], device::zip::kZip64Field);
    test_archive::put32(bytes, central + kCentralCompressedSizeOffset, device::zip::kZip64Field);
    test_archive::put32(bytes, central + kCentralLocalOffsetOffset, device::zip::kZip64Field);
    // The extra field follows the fixed part of the header and the name.
    made.localExtraPosition = device::ZipLocalHeader::kLength + entry.name.size();
    made.centralExtraPosition = central + device::ZipCentralHeader::kLength + entry.name.size();

    // The Zip64 records go where the classic end record stood, right after the directory, so the
    // directory's size is recordPosition minus its start.
    made.recordPosition = made.archive.endRecordPosition;
    std::string records;
    appendLittleEndian(records, device::Zip64EndRecord::kSignature, 4);
    // The size field counts only the bytes after itself, hence the record's length less where that
    // field ends.
    appendLittleEndian(records, device::Zip64EndRecord::kLength - device::Zip64EndRecord::kSizeFieldEnd, 8);
    appendLittleEndian(records, 45, 2); // made by
    appendLittleEndian(records, 45, 2); // needed
    appendLittleEndian(records, 0, 8);  // disks
    appendLittleEndian(records, 1, 8);  // entries on this disk
    // The total count of entries, then the directory's size and its offset.
    appendLittleEndian(records, 1, 8);
    appendLittleEndian(records, made.recordPosition - central, 8);
    appendLittleEndian(records, central, 8);
    // The locator directly follows the record, so the record's end() must equal this position.
    made.locatorPosition = made.recordPosition + records.size();
    appendLittleEndian(records, device::Zip64EndLocator::kSignature, 4);
    // Disk number, then the Zip64 record's offset, then the total count of disks.
    appendLittleEndian(records, 0, 4);
    appendLittleEndian(records, made.recordPosition, 8);
    appendLittleEndian(records, 1, 4);
    // The insertion moves the classic end record forward by records.size(), and its stored
    // position is moved with it.
    bytes.insert(made.recordPosition, records);
    const std::size_t end = made.archive.endRecordPosition += records.size();
    // The count fields at 8 and 10, then the size at 12 and the offset at 16, are all set to
    // markers, so every directory value must come from the Zip64 record.
    test_archive::put16(bytes, end + 8, device::zip::kZip64EntryCount);
    test_archive::put16(bytes, end + 10, device::zip::kZip64EntryCount);
    test_archive::put32(bytes, end + 12, device::zip::kZip64Field);
    test_archive::put32(bytes, end + 16, device::zip::kZip64Field);
    return made;
}

// The bytes of zip64Archive() with `edit` applied.
std::function<std::string()> zip64Edited(const std::function<void(Zip64Archive&)>& edit)
{
    return [edit] {
        // A fresh archive is built for each call, so one case's edit never reaches another's
        // bytes.
        Zip64Archive made = zip64Archive();
        edit(made);
        return made.archive.bytes;
    };
}

// The classic end record's position after the insertion, which all the Zip64 cases expect
// findEndRecord to give.
const std::size_t kZip64EndRecordPosition = zip64Archive().archive.endRecordPosition;

// Each case builds its bytes only when it runs, and its name labels the generated test.
INSTANTIATE_TEST_SUITE_P(Archives, ZipArchiveReadTest,
    testing::Values(
        ReadCase { "GoodArchive", [] { return test_archive::build(entries(), "").bytes; }, endOf(entries(), ""), true,
            namesOf(entries()), dataOf(entries()) },
        ReadCase { "ZeroEntries", [] { return test_archive::build({}, "").bytes; }, 0 },
        ReadCase { "CommentAfterTheEndRecord", [] { return test_archive::build(entries(), "made by hand").bytes; },
            endOf(entries(), ""), true, namesOf(entries()), dataOf(entries()) },
        ReadCase { "LongestComment",
            [] { return test_archive::build(entries(), std::string(0xFFFF, 'c')).bytes; }, endOf(entries(), ""), true,
            namesOf(entries()), dataOf(entries()) },
        // An end record is searched for no further back than the longest comment reaches.
        ReadCase { "EndRecordBeforeTheLongestComment",
            [] { return test_archive::build(entries(), "").bytes + std::string(0x10000, 'c'); }, std::nullopt },
        ReadCase { "TruncatedEndRecord",
            [] {
                // Dropping the last 3 bytes cuts the fixed part of the end record short, so no
                // record is found.
                const std::string bytes = test_archive::build(entries(), "").bytes;
                return bytes.substr(0, bytes.size() - 3);
            },
            std::nullopt },
        ReadCase { "NoArchive", [] { return std::string("PK\x05\x06 but not much more", 22); }, 0, false },
        ReadCase { "TooShortForAnEndRecord", [] { return std::string("PK\x05\x06", 4); }, std::nullopt },
        ReadCase { "NameRunsPastTheDirectory",
            edited([](Archive& archive) {
                // A name length of 0xFFFF makes the second entry's name reach past the directory,
                // so the walk fails after visiting only the first entry.
                test_archive::put16(
                    archive.bytes, archive.centralHeaderPositions[1] + kCentralNameLengthOffset, 0xFFFF);
            }),
            endOf(entries(), ""), false, { entries()[0].name }, { entries()[0].data } },
        ReadCase { "LocalHeaderOffsetPastTheEnd",
            edited([](Archive& archive) {
                // Only the second entry's data are refused; the directory itself still walks
                // whole.
                test_archive::put32(archive.bytes, archive.centralHeaderPositions[1] + kCentralLocalOffsetOffset,
                    0xFFFFFFF0u);
            }),
            endOf(entries(), ""), true, namesOf(entries()), { entries()[0].data, std::nullopt, entries()[2].data } },
        ReadCase { "LocalHeaderOffsetAtAnotherRecord",
            edited([](Archive& archive) {
                // The first entry's local header offset now points at its own central header,
                // whose signature is not a local header's, so its data are refused.
                test_archive::put32(archive.bytes, archive.centralHeaderPositions[0] + kCentralLocalOffsetOffset,
                    static_cast<std::uint32_t>(archive.centralHeaderPositions[0]));
            }),
            endOf(entries(), ""), true, namesOf(entries()), { std::nullopt, entries()[1].data, entries()[2].data } },
        ReadCase { "DataRunsPastTheEnd",
            edited([](Archive& archive) {
                // The third entry's data would end far past the archive, so only its data are
                // refused.
                test_archive::put32(
                    archive.bytes, archive.centralHeaderPositions[2] + kCentralCompressedSizeOffset, 0xFFFFFFFFu);
            }),
            endOf(entries(), ""), true, namesOf(entries()), { entries()[0].data, entries()[1].data, std::nullopt } },
        ReadCase { "DirectoryOffsetPastTheEnd",
            edited([](Archive& archive) {
                // The end record is still found, but a directory that begins beyond the archive
                // cannot be walked, and no entry is visited.
                test_archive::put32(archive.bytes, archive.endRecordPosition + kEndDirectoryOffsetOffset, 0xFFFFFFF0u);
            }),
            endOf(entries(), ""), false },
        ReadCase { "DirectoryStartsWithOtherBytes",
            edited([](Archive& archive) { archive.bytes[archive.centralHeaderPositions[0] + 3] = '\x08'; }),
            endOf(entries(), ""), false },
        // The 64-bit records are followed where the classic fields defer to them, inside the archive only.
        ReadCase { "Zip64Records", zip64Edited([](Zip64Archive&) {}), kZip64EndRecordPosition, true, { "big.bin" },
            { kZip64Contents } },
        ReadCase { "Zip64LocatorPlacesNoRecord",
            zip64Edited([](Zip64Archive& made) {
                // One byte past the Zip64 record's start holds no record signature, so the end
                // record is found but the walk fails.
                put64(made.archive.bytes, made.locatorPosition + 8, made.recordPosition + 1);
            }),
            kZip64EndRecordPosition, false },
        ReadCase { "Zip64RecordRunsPastTheEnd",
            zip64Edited([](Zip64Archive& made) { put64(made.archive.bytes, made.recordPosition + 4, UINT64_MAX - 4); }),
            kZip64EndRecordPosition, false },
        ReadCase { "Zip64DirectorySizeWraps",
            zip64Edited([](Zip64Archive& made) { put64(made.archive.bytes, made.recordPosition + 40, UINT64_MAX); }),
            kZip64EndRecordPosition, false },
        ReadCase { "Zip64FieldShorterThanItsMarks",
            zip64Edited([](Zip64Archive& made) {
                // The extra field now claims 16 bytes, fewer than the 24 that its three marked
                // values need.
                test_archive::put16(made.archive.bytes, made.centralExtraPosition + 2, 16);
            }),
            kZip64EndRecordPosition, false },
        ReadCase { "Zip64FieldRunsPastTheExtraField",
            zip64Edited([](Zip64Archive& made) {
                // The field's claimed length now reaches past the extra field that holds it.
                test_archive::put16(made.archive.bytes, made.centralExtraPosition + 2, 0xFFF0);
            }),
            kZip64EndRecordPosition, false },
        ReadCase { "Zip64CompressedSizePastTheArchive",
            zip64Edited([](Zip64Archive& made) {
                // The compressed size sits at +12, after the id, the length and the size; a value
                // this close to the maximum places the data's end past the archive.
                put64(made.archive.bytes, made.centralExtraPosition + 12, UINT64_MAX - 8);
            }),
            kZip64EndRecordPosition, false },
        ReadCase { "Zip64LocalHeaderOffsetPastTheArchive",
            zip64Edited([](Zip64Archive& made) {
                // The local header offset sits at +20, the third value.
                put64(made.archive.bytes, made.centralExtraPosition + 20, UINT64_MAX);
            }),
            kZip64EndRecordPosition, false },
        // A local header whose Zip64 field places its data's end past the archive is no header: its data are not
        // given.
        ReadCase { "Zip64LocalCompressedSizeWraps",
            zip64Edited([](Zip64Archive& made) {
                // In the local header the compressed size makes the data's end wrap past the
                // maximum, so the local header is refused while the central directory still walks
                // whole.
                put64(made.archive.bytes, made.localExtraPosition + 12, UINT64_MAX - 8);
            }),
            kZip64EndRecordPosition, true, { "big.bin" }, { std::nullopt } }),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The 64-bit fields take the classic ones' places: the entry's sizes and offset, the directory's count, size
// and offset, and where each record ends, as a walk from the first byte reads them.
TEST(ZipArchiveTest, Zip64RecordsReadTheirFieldsAndTheirExtent)
{
    // One archive serves every check, so all the positions below come from the same build.
    const Zip64Archive made = zip64Archive();
    const device::ZipArchive reader = archiveOver(made.archive.bytes);
    const std::size_t directory = made.archive.centralHeaderPositions[0];

    const auto endRecord = reader.findEndRecord();
    ASSERT_TRUE(endRecord);
    EXPECT_EQ(endRecord->entryCount, 1u);
    EXPECT_EQ(endRecord->directoryOffset, directory);
    // The records were inserted right after the directory, so its size reaches up to the Zip64
    // record.
    EXPECT_EQ(endRecord->directorySize, made.recordPosition - directory);

    const auto local = reader.localHeaderAt(0);
    const auto central = reader.centralHeaderAt(directory);
    ASSERT_TRUE(local && central);
    EXPECT_EQ(local->size, kZip64Contents.size());
    EXPECT_EQ(local->compressedSize, kZip64Contents.size());
    // end() covers the header, its name, its extra field and the data; for the only entry that is
    // where the directory begins.
    EXPECT_EQ(local->end(), directory);
    EXPECT_EQ(central->size, kZip64Contents.size());
    EXPECT_EQ(central->compressedSize, kZip64Contents.size());
    EXPECT_EQ(central->localHeaderOffset, 0u);

    const auto record = reader.zip64EndRecordAt(made.recordPosition);
    ASSERT_TRUE(record);
    // The record ends where the locator begins, and the locator ends where the classic end record
    // begins.
    EXPECT_EQ(record->end(), made.locatorPosition);
    const auto locator = reader.zip64EndLocatorAt(made.locatorPosition);
    ASSERT_TRUE(locator);
    EXPECT_EQ(locator->endRecordOffset, made.recordPosition);
    EXPECT_EQ(locator->end(), made.archive.endRecordPosition);

    std::string contents;
    // The sink takes every piece, so the whole contents must arrive, taken through the Zip64
    // sizes.
    EXPECT_TRUE(reader.readContents(*central, [&contents](const std::uint8_t* bytes, std::size_t length) {
        contents.append(reinterpret_cast<const char*>(bytes), length);
        return true;
    }));
    EXPECT_EQ(contents, kZip64Contents);
}

// A walk that stops is not taken further: a broken entry after the stop does not fail it.
TEST(ZipArchiveTest, AVisitorThatStopsEndsTheWalkThere)
{
    Archive archive = test_archive::build(entries(), "");
    // The second entry is broken as in NameRunsPastTheDirectory, which on its own fails a full
    // walk.
    test_archive::put16(archive.bytes, archive.centralHeaderPositions[1] + kCentralNameLengthOffset, 0xFFFF);
    const device::ZipArchive reader = archiveOver(archive.bytes);
    int visits = 0;
    // A stop the visitor asks for counts as success: forEachEntry answers true after one visit and
    // never reads the broken entry.
    EXPECT_TRUE(reader.forEachEntry(*reader.findEndRecord(), [&visits](const device::ZipEntry&) {
        ++visits;
        return false;
    }));
    EXPECT_EQ(visits, 1);
}

// The records' fields and where each record ends, as a walk from the first byte reads them.
TEST(ZipArchiveTest, RecordsReadTheirFieldsAndTheirExtent)
{
    const std::vector<Entry> listed = entries();
    const Archive archive = test_archive::build(listed, "note");
    const device::ZipArchive reader = archiveOver(archive.bytes);

    const auto local = reader.localHeaderAt(0);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->method, 8);
    EXPECT_EQ(local->methodPosition(), archive.localMethodPositions[0]);
    EXPECT_EQ(local->compressedSize, listed[0].data.size());
    // For this entry the builder records a size twice its data length, as expected here, so the
    // size and the compressed size can be told apart.
    EXPECT_EQ(local->size, listed[0].data.size() * 2);
    // Each local record starts its method field kMethodOffset bytes in, so the first record must
    // end where the second begins.
    EXPECT_EQ(local->end(), archive.localMethodPositions[1] - device::ZipLocalHeader::kMethodOffset);

    const auto central = reader.centralHeaderAt(archive.centralHeaderPositions[1]);
    ASSERT_TRUE(central);
    EXPECT_EQ(central->method, 0);
    EXPECT_EQ(central->methodPosition(), archive.centralMethodPositions[1]);
    // The second entry's local header begins where the first local record ends.
    EXPECT_EQ(central->localHeaderOffset, local->end());
    EXPECT_EQ(central->end(), archive.centralHeaderPositions[2]);

    const auto endRecord = reader.endRecordAt(archive.endRecordPosition);
    ASSERT_TRUE(endRecord);
    EXPECT_EQ(std::size_t { endRecord->entryCount }, listed.size());
    EXPECT_EQ(endRecord->directoryOffset, archive.centralHeaderPositions[0]);
    EXPECT_EQ(endRecord->directorySize, archive.endRecordPosition - archive.centralHeaderPositions[0]);
    // The comment follows the fixed part of the record and is read back by its position.
    EXPECT_EQ(endRecord->commentLength, 4);
    EXPECT_EQ(archive.bytes.substr(endRecord->commentPosition()), "note");

    // Another record's signature, or a fixed part cut short, is no record.
    EXPECT_FALSE(reader.localHeaderAt(archive.centralHeaderPositions[0]));
    // Offset 0 holds a local header, whose signature is not a central header's.
    EXPECT_FALSE(reader.centralHeaderAt(0));
    // One byte further on, the signature no longer lines up.
    EXPECT_FALSE(reader.endRecordAt(archive.endRecordPosition + 1));
    // Keeps 21 bytes of the end record: the signature survives, but the fixed part of 22 bytes
    // does not.
    const std::string cutBytes = archive.bytes.substr(0, archive.endRecordPosition + 21);
    const device::ZipArchive cut = archiveOver(cutBytes);
    EXPECT_FALSE(cut.endRecordAt(archive.endRecordPosition));
    // A signature needs only its four bytes, so it still reads, while at +18 only three bytes
    // remain.
    EXPECT_EQ(cut.signatureAt(archive.endRecordPosition), device::ZipEndRecord::kSignature);
    EXPECT_FALSE(cut.signatureAt(archive.endRecordPosition + 18));
}

// Contents that inflate to many times the reader's piece: a run that deflate's back-references carry in a
// few bytes, so that the output of one piece of input fills the output buffer many times over.
std::string longContents()
{
    // Three whole pieces plus 17 bytes of one repeated byte, then a distinct tail, so that cutting
    // the output at any piece boundary loses "the end".
    std::string contents(3 * device::ZipArchive::kContentPieceLength + 17, 'z');
    contents += "the end";
    return contents;
}

// An entry of the contents, stored or deflated, with their real size and checksum.
Entry entryOf(const std::string& contents, std::uint16_t method)
{
    // A deflated entry holds a raw deflate stream of the contents.
    const std::string data = method == device::zip::kMethodDeflated ? test_archive::rawDeflate(contents) : contents;
    // The size and the checksum describe the contents, not the data, so readContents can check
    // what it produces against them.
    return { "f", method, data, {}, {}, static_cast<std::uint32_t>(contents.size()), test_archive::checksumOf(contents) };
}

// What readContents gives of the one entry of an archive: the contents, or nothing when it refuses them.
struct ContentsCase {
    const char* name;
    // A function, so each run builds its own entry.
    std::function<Entry()> entry;
    // nullopt when readContents must refuse the entry.
    std::optional<std::string> contents;
    // An optional patch of the built bytes, applied before reading.
    std::function<void(Archive&)> edit {};
};

void PrintTo(const ContentsCase& c, std::ostream* out)
{
    *out << c.name;
}

class ZipArchiveContentsTest : public testing::TestWithParam<ContentsCase> {};

TEST_P(ZipArchiveContentsTest, GivesTheContentsOnlyWhenTheirSizeAndChecksumAreTheEntrys)
{
    const ContentsCase& c = GetParam();
    Archive built = test_archive::build({ c.entry() }, "");
    // The edit comes after the build, so the header positions from build still hold.
    if (c.edit)
        c.edit(built);
    const device::ZipArchive archive = archiveOver(built.bytes);
    const auto central = archive.centralHeaderAt(built.centralHeaderPositions[0]);
    ASSERT_TRUE(central);
    std::string contents;
    std::size_t longestPiece = 0;
    // Records the longest piece along with the contents, so the piece bound is also checked in
    // cases that fail.
    const bool read = archive.readContents(*central, [&](const std::uint8_t* bytes, std::size_t length) {
        contents.append(reinterpret_cast<const char*>(bytes), length);
        longestPiece = std::max(longestPiece, length);
        return true;
    });
    // On failure only the refusal is compared; bytes handed out before it are not checked.
    EXPECT_EQ(read ? std::optional(contents) : std::nullopt, c.contents);
    EXPECT_LE(longestPiece, device::ZipArchive::kContentPieceLength);
    // Holds even for a refused entry: inflation stops at the entry's size.
    EXPECT_LE(contents.size(), central->size) << "never more than the entry's size is inflated";
}

INSTANTIATE_TEST_SUITE_P(Entries, ZipArchiveContentsTest,
    testing::Values(
        ContentsCase { "Stored", [] { return entryOf("stored bytes", device::zip::kMethodStored); }, "stored bytes" },
        ContentsCase { "Empty", [] { return entryOf("", device::zip::kMethodStored); }, "" },
        ContentsCase { "DeflatedOverManyPieces", [] { return entryOf(longContents(), device::zip::kMethodDeflated); },
            longContents() },
        ContentsCase { "WrongChecksum",
            [] {
                Entry entry = entryOf("stored bytes", device::zip::kMethodStored);
                // A checksum one off from the real one is refused even though the bytes are
                // intact.
                entry.checksum = *entry.checksum + 1;
                return entry;
            },
            std::nullopt },
        // A size smaller than what the data inflate to: the reader stops there, whatever the data hold.
        ContentsCase { "InflatesPastItsSize",
            [] {
                Entry entry = entryOf(longContents(), device::zip::kMethodDeflated);
                // 1000 is far less than the inflated length, so the read must stop at the size and
                // fail.
                entry.size = 1000;
                return entry;
            },
            std::nullopt },
        ContentsCase { "InflatesShortOfItsSize",
            [] {
                Entry entry = entryOf(longContents(), device::zip::kMethodDeflated);
                // One byte more than the inflated length, so the stream ends short of the size.
                entry.size = *entry.size + 1;
                return entry;
            },
            std::nullopt },
        ContentsCase { "StoredWithAnotherSize",
            [] {
                Entry entry = entryOf("stored bytes", device::zip::kMethodStored);
                // The 12 stored bytes disagree with a size of 5.
                entry.size = 5;
                return entry;
            },
            std::nullopt },
        ContentsCase { "AnotherMethod",
            [] {
                Entry entry = entryOf("stored bytes", device::zip::kMethodStored);
                // A method other than stored (0) or deflated (8) is refused.
                entry.method = 12;
                return entry;
            },
            std::nullopt },
        ContentsCase { "BytesAfterTheDeflatedStream",
            [] {
                Entry entry = entryOf("some text, some text", device::zip::kMethodDeflated);
                // The extra bytes lie inside the compressed size but after the end of the deflate
                // stream.
                entry.data += "junk";
                return entry;
            },
            std::nullopt },
        ContentsCase { "DeflatedStreamCutShort",
            [] {
                Entry entry = entryOf(longContents(), device::zip::kMethodDeflated);
                // Halving the data cuts the stream before its end.
                entry.data.resize(entry.data.size() / 2);
                return entry;
            },
            std::nullopt },
        ContentsCase { "DataRunPastTheEnd", [] { return entryOf("stored bytes", device::zip::kMethodStored); },
            std::nullopt,
            [](Archive& archive) {
                // Patches the compressed size and the 4 bytes after it, which hold the size in the
                // central header.
                test_archive::put32(archive.bytes, archive.centralHeaderPositions[0] + kCentralCompressedSizeOffset,
                    0xFFFFFFF0u);
                test_archive::put32(archive.bytes, archive.centralHeaderPositions[0] + kCentralCompressedSizeOffset + 4,
                    0xFFFFFFF0u);
            } },
        ContentsCase { "LocalHeaderElsewhere", [] { return entryOf("stored bytes", device::zip::kMethodStored); },
            std::nullopt,
            [](Archive& archive) {
                // No local header starts at offset 1.
                test_archive::put32(archive.bytes, archive.centralHeaderPositions[0] + kCentralLocalOffsetOffset, 1);
            } }),
    [](const testing::TestParamInfo<ContentsCase>& info) { return std::string(info.param.name); });

// A sink that answers false ends the read there, and the read fails.
TEST(ZipArchiveTest, ASinkThatStopsEndsTheRead)
{
    // A deflated entry over several pieces, so there is more than one piece to stop.
    const Archive built = test_archive::build({ entryOf(longContents(), device::zip::kMethodDeflated) }, "");
    const device::ZipArchive archive = archiveOver(built.bytes);
    const auto central = archive.centralHeaderAt(built.centralHeaderPositions[0]);
    ASSERT_TRUE(central);
    int pieces = 0;
    // The sink refuses the first piece; the read answers false and asks for no further piece.
    EXPECT_FALSE(archive.readContents(*central, [&pieces](const std::uint8_t*, std::size_t) {
        ++pieces;
        return false;
    }));
    EXPECT_EQ(pieces, 1);
}

// The flags and checksum that both headers carry.
TEST(ZipArchiveTest, HeadersReadTheirFlagsAndChecksum)
{
    Archive built = test_archive::build({ entryOf("text", device::zip::kMethodStored) }, "");
    // The two headers get different flags, so each value can only come from its own header's
    // bytes.
    test_archive::put16(built.bytes, device::ZipLocalHeader::kFlagsOffset, device::zip::kUTF8NameFlag);
    test_archive::put16(built.bytes, built.centralHeaderPositions[0] + device::ZipCentralHeader::kFlagsOffset, 0x0002);
    const device::ZipArchive archive = archiveOver(built.bytes);
    const auto local = archive.localHeaderAt(0);
    const auto central = archive.centralHeaderAt(built.centralHeaderPositions[0]);
    ASSERT_TRUE(local && central);
    EXPECT_EQ(local->flags, device::zip::kUTF8NameFlag);
    EXPECT_EQ(central->flags, 0x0002);
    EXPECT_EQ(local->crc32, test_archive::checksumOf("text"));
    EXPECT_EQ(central->crc32, test_archive::checksumOf("text"));
    // The size is read from the local header too: "text" is 4 bytes.
    EXPECT_EQ(local->size, 4u);
}

} // namespace zip_archive_tests
