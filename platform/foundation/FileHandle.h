#pragma once
// An open file with a current offset, for reading and for writing in place: the download engine writes a
// body at an offset and resumes at the file's end, package repair seeks and overwrites single fields.
// Opening never creates or truncates the file; a handle that cannot be opened is null. A write either puts
// all its bytes or answers false. The file closes on closeFile() or when the last reference goes.
// One thread at a time may use a handle (the offset is shared state); different handles are independent.

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ns {

class FileHandle : public Object {
    struct Passkey {};

public:
    // Null when the file is missing, is a folder or cannot be opened that way.
    static Ref<FileHandle> fileHandleForReadingAtPath(const std::string& path);
    static Ref<FileHandle> fileHandleForWritingAtPath(const std::string& path);
    static Ref<FileHandle> fileHandleForUpdatingAtPath(const std::string& path);

    FileHandle(Passkey, int fd);
    ~FileHandle() override;

    // Up to length bytes from the offset on; fewer at the end of the file, empty past it or on failure.
    Data readDataOfLength(std::size_t length);
    Data readDataToEndOfFile();
    // Writes every byte at the offset and moves past them; false (the offset then undefined) when any byte
    // could not be written.
    [[nodiscard]] bool writeData(const Data& data);
    [[nodiscard]] bool writeData(const void* bytes, std::size_t length);

    // Offsets beyond the end are allowed; a write there leaves a hole of zero bytes.
    [[nodiscard]] bool seekToFileOffset(std::uint64_t offset);
    // Moves to the end and answers the new offset, which is the file's length (0 on a closed handle).
    std::uint64_t seekToEndOfFile();
    std::uint64_t offsetInFile() const;
    // Cuts or extends the file to the length and moves the offset there.
    [[nodiscard]] bool truncateFileAtOffset(std::uint64_t offset);
    // Flushes the file's bytes to storage.
    [[nodiscard]] bool synchronizeFile();
    // Closes the file; further calls answer false, 0 or empty data.
    void closeFile();

private:
    static Ref<FileHandle> open(const std::string& path, int flags);

    int m_fd;
};

} // namespace ns
