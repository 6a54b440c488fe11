/*
 * Sets up the bounds for one reply body and turns the first kept failure into the text of the
 * reply's log line. The estimate starts at one element's worth, before any header is counted.
 * open() and count() then add to it as the values are unpacked.
 */
#include "store/StoreReplyBounds.h"

#include "foundation/MessagePack.h"

StoreReplyBounds::StoreReplyBounds(std::size_t bodySize)
    : m_bodySize(bodySize)
    , m_estimate(ns::MessagePack::kBytesPerElement) // the reply's own object
{
}

std::string StoreReplyBounds::description() const
{
    switch (m_failure) {
    case Failure::Malformed:
        return "not MessagePack";
    case Failure::Truncated:
        return "truncated object";
    case Failure::TooDeep:
        return "containers nested deeper than " + std::to_string(ns::MessagePack::kMaxDepth) + " levels";
    case Failure::TooManyElements:
        return "a container declares more elements than the body holds";
    case Failure::PastCeiling:
        return "would unpack to more than " + std::to_string(ns::MessagePack::kMaxUnpackedBytes) + " bytes";
    case Failure::None:
        break;
    }
    // Failure::None ends here, so a reading that failed without naming a cause still gets a line
    // to log.
    return "cannot unpack";
}
