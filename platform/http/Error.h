#pragma once
// Why a transfer ended without a reply the caller can use. An HTTP status (404, 500...) is not an error:
// it is a reply. Plain value; any thread.

#include <string>

namespace http {

enum class ErrorKind {
    ConnectionFailure, // no connection, refused, reset, bad address, or nothing to load (see the cache policies)
    TimedOut,          // the reply outlasted the time-out (a download: stalled or crawled), on every attempt
    Cancelled,         // cancel() before the end
    BodyTooLarge,      // the in-memory body passed the request's bound
    FileWriteFailure,  // the destination file could not be opened or written
};

struct Error {
    ErrorKind kind = ErrorKind::ConnectionFailure;
    std::string message;
};

// A short name of the kind, for log lines ("connection failure", "time-out", "cancelled", ...).
const char* describe(ErrorKind kind);

} // namespace http
