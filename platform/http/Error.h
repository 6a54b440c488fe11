#pragma once
// Why a transfer ended without a reply the caller can use. An HTTP status (404, 500...) is not an error:
// it is a reply. Plain value; any thread.

#include <string>

namespace http {

enum class ErrorKind {
    // No connection, refused, reset, bad address, a malformed reply, or nothing to load (see the cache
    // policies).
    ConnectionFailure,
    // The phone has no network: nothing was sent, or the running transfer was cut off.
    NotConnectedToInternet,
    // The reply outlasted the time-out (a download: stalled, or crawled below its rate floor) on every
    // attempt, whatever bytes it brought.
    TimedOut,
    // cancel() before the end.
    Cancelled,
    // The in-memory body passed the request's bound.
    BodyTooLarge,
    // The destination file could not be opened or written.
    FileWriteFailure,
};

struct Error {
    ErrorKind kind = ErrorKind::ConnectionFailure;
    std::string message;
};

// A short name of the kind, for log lines ("connection failure", "not connected", "time-out", ...).
const char* describe(ErrorKind kind);
// The error as one text, for a log line that takes its description: the kind's name, then the message when
// there is one ("time-out: Operation timed out").
std::string describe(const Error& error);

// The error of a transfer the phone's lack of network stopped, with the text the phone shows for it.
Error notConnectedError();

} // namespace http
