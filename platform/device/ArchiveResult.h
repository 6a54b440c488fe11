#pragma once
// The outcome of a backup of an installed application: the phone's archive of it (ApplicationArchiver) and the
// copy of that archive into the download folder. True when the package was made; otherwise why it was not,
// precise enough to tell the user. Any thread (a plain value).

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

namespace device {

// Asked between two pieces of a backup's work, on the thread doing it: true when the work is to stop there.
using ShouldStop = std::function<bool()>;

enum class ArchiveFailure {
    None,
    Unavailable, // the phone cannot archive the application: not listed, listed without a version, or an
                 // identifier or version that cannot name a file
    CannotRead,  // a file or folder of the application could not be read (ArchiveResult::unreadable)
    NoRoom,      // the disk (or the user's quota) is full
    CannotWrite, // the package could not be written, flushed or put in place
    TooLarge,    // an entry the archive format cannot hold
    Stopped,     // stopped on request, between two pieces of the work (the end of the process)
};

// The failure a write, flush or rename that failed with the error code (errno) stands for.
inline ArchiveFailure writeFailureOf(int error)
{
    return error == ENOSPC || error == EDQUOT ? ArchiveFailure::NoRoom : ArchiveFailure::CannotWrite;
}

struct ArchiveResult {
    // Made.
    ArchiveResult() = default;
    // Not made, for the reason given.
    ArchiveResult(ArchiveFailure reason, std::string unreadablePath = {}, bool isFolder = false)
        : failure(reason)
        , unreadable(std::move(unreadablePath))
        , unreadableIsFolder(isFolder)
    {
    }

    ArchiveFailure failure = ArchiveFailure::None;
    // With CannotRead: what could not be read, relative to the application's folder ('/' between its parts;
    // empty for the application's folder itself), and whether it is a folder.
    std::string unreadable;
    bool unreadableIsFolder = false;

    explicit operator bool() const { return failure == ArchiveFailure::None; }
};

} // namespace device
