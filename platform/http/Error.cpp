/*
 * Turns an error into log text (a fixed name per kind, joined with the message when there is one)
 * and builds the error for a transfer stopped by having no network.
 */
#include "http/Error.h"

namespace http {

const char* describe(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::ConnectionFailure:
        return "connection failure";
    case ErrorKind::NotConnectedToInternet:
        return "not connected";
    case ErrorKind::TimedOut:
        return "time-out";
    case ErrorKind::Cancelled:
        return "cancelled";
    case ErrorKind::BodyTooLarge:
        return "body too large";
    case ErrorKind::FileWriteFailure:
        return "file write failure";
    }
    // Reached only by a value outside the listed kinds, such as one cast from an integer.
    return "unknown";
}

std::string describe(const Error& error)
{
    std::string text = describe(error.kind);
    if (!error.message.empty())
        text += ": " + error.message;
    return text;
}

Error notConnectedError()
{
    return Error { ErrorKind::NotConnectedToInternet, "The Internet connection appears to be offline." };
}

} // namespace http
