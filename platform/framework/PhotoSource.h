#pragma once
// The photo-source protocol: an ordered set of photos with a title. A source is also a fw::Model (the
// system's sources derive from the URL request model): the photo browser finds the model by a cast of the
// source and hears its loads through the model's delegate calls. A place may be empty (no photo).
// Main thread.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fw {

class Photo;

class PhotoSource {
public:
    virtual ~PhotoSource() = default;

    virtual std::optional<std::string> title() const = 0;
    virtual void setTitle(const std::optional<std::string>& title) = 0;
    // How many photos the browser pages through.
    virtual std::int64_t numberOfPhotos() const = 0;
    // The largest index that holds a place now; -1 when there is none.
    virtual std::int64_t maxPhotoIndex() const = 0;
    // The photo at the index; null outside the places or for an empty place.
    virtual ns::Ref<Photo> photoAtIndex(std::int64_t index) const = 0;
};

} // namespace fw
