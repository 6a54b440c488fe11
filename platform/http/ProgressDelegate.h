#pragma once
// Receives download progress of a request, or of every request of a queue together. Optional
// operations; held weakly; called on the main run loop. Reported values never go backwards.

#include <cstdint>
#include <memory>

namespace http {

class Request;

class ProgressDelegate {
public:
    virtual ~ProgressDelegate() = default;

    // The fraction done, 0 to 1 (0 while the total is unknown).
    virtual void setProgress(float progress) {}
    // Bytes of the body so far and the expected total (0 when unknown). For a resumed transfer both
    // count the bytes that were already there. For a queue's delegate, `request` is the one that moved.
    virtual void didReceiveBytes(const std::shared_ptr<Request>& request, std::uint64_t received,
        std::uint64_t expectedTotal) {}
};

} // namespace http
