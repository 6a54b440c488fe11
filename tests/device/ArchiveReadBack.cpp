/*
 * Reads a ZIP file back in two ways for the archive tests. The first goes through
 * device::ZipArchive over an ifstream: readArchive and hasZip64EndRecord each find the end record
 * first and go on from its position. The second runs the system's unzip as a child process, and
 * unzipListedNames parses its listing. An entry whose local header or contents cannot be read
 * keeps its defaults rather than failing the whole read.
 */
#include "ArchiveReadBack.h"

#include "device/ZipArchive.h"
#include "support/ChildProcess.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace archive_read_back {

namespace {

// The archive in the open file, which must outlive it.
device::ZipArchive archiveIn(std::ifstream& file)
{
    // The stream's length, found by seeking to its end, is the archive size the reader works
    // within.
    file.seekg(0, std::ios::end);
    const auto size = static_cast<std::uint64_t>(file.tellg());
    return device::ZipArchive(size, [&file](std::uint64_t position, std::uint8_t* buffer, std::size_t length) {
        // Clearing first resets the fail and eof flags a short read leaves behind; without it
        // every later seek and read would fail too.
        file.clear();
        file.seekg(static_cast<std::streamoff>(position));
        // The call answers false when fewer than `length` bytes can be read.
        return static_cast<bool>(file.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(length)));
    });
}

} // namespace

std::optional<std::vector<ReadEntry>> readArchive(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const device::ZipArchive archive = archiveIn(file);
    const auto endRecord = archive.findEndRecord();
    if (!endRecord)
        return std::nullopt;
    std::vector<ReadEntry> entries;
    const bool walked = archive.forEachEntry(*endRecord, [&](const device::ZipEntry& entry) {
        const device::ZipCentralHeader& central = entry.header;
        ReadEntry read;
        read.name = entry.name;
        read.method = central.method;
        read.centralFlags = central.flags;
        // When the local header cannot be read, localFlags stays 0 and localHeaderAgrees stays
        // false.
        if (const auto local = archive.localHeaderAt(central.localHeaderOffset)) {
            read.localFlags = local->flags;
            read.localHeaderAgrees = local->method == central.method && local->crc32 == central.crc32
                && local->compressedSize == central.compressedSize && local->size == central.size;
            read.hasExtraField = local->extraLength > 0 || central.extraLength > 0;
        }
        std::string contents;
        // The contents are kept only when readContents succeeds; chunks already appended are
        // dropped otherwise, and contents stays empty.
        if (archive.readContents(central, [&contents](const std::uint8_t* bytes, std::size_t length) {
                contents.append(reinterpret_cast<const char*>(bytes), length);
                return true;
            }))
            read.contents = std::move(contents);
        entries.push_back(std::move(read));
        // Answering true lets the walk go on to the next entry.
        return true;
    });
    // A walk that fails discards the entries collected so far.
    return walked ? std::optional(std::move(entries)) : std::nullopt;
}

bool hasZip64EndRecord(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const device::ZipArchive archive = archiveIn(file);
    const auto endRecord = archive.findEndRecord();
    // The locator lies right before the end record; the position check keeps the subtraction from
    // wrapping when the end record starts within kLength bytes of the file's start.
    const auto locator = endRecord && endRecord->position >= device::Zip64EndLocator::kLength
        ? archive.zip64EndLocatorAt(endRecord->position - device::Zip64EndLocator::kLength)
        : std::nullopt;
    return locator && archive.zip64EndRecordAt(locator->endRecordOffset);
}

UnzipRun runUnzip(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command { "/usr/bin/env", "LC_ALL=C.UTF-8", "unzip" };
    command.insert(command.end(), arguments.begin(), arguments.end());
    testing_support::ChildProcess unzip(command);
    // A child that does not start, or does not exit within the limit, gives the default status -1
    // and empty output.
    if (!unzip.started() || !unzip.waitForExit(60))
        return {};
    return { unzip.exitStatus(), unzip.output() };
}

std::optional<std::vector<std::string>> unzipListedNames(const std::string& path)
{
    const UnzipRun run = runUnzip({ "-l", path });
    if (run.status != 0)
        return std::nullopt;
    // "  Length      Date    Time    Name", then one line per entry between two rules of dashes.
    static const std::regex entryLine(R"(^\s*\d+\s+\S+\s+\S+\s{3}(.*)$)");
    std::vector<std::string> names;
    std::istringstream lines(run.output);
    // Counting the dashed rules keeps only the lines between the first and second rule; the totals
    // line after the second is skipped.
    int rules = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (line.starts_with("---------"))
            ++rules;
        else if (rules == 1 && std::regex_match(line, match, entryLine))
            names.push_back(match[1]);
    }
    return names;
}

} // namespace archive_read_back
