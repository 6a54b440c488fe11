#pragma once
// The photo protocol: one picture of a photo source, with the addresses of its versions, its size, its
// place in the source and a caption. Implemented by the system's photo classes (which also derive from
// ns::Object). The source is not retained. Main thread.

#include "foundation/Object.h"
#include "uikit/Geometry.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace fw {

class PhotoSource;

// The versions a photo may have an address for. Other codes may be asked; they have none.
enum class PhotoVersion : std::int64_t { None = 0, Large = 1, Medium = 2, Small = 3, Thumbnail = 4 };

class Photo {
public:
    // The index of a photo no source has placed yet.
    static constexpr std::int64_t kUnplacedIndex = std::numeric_limits<std::int64_t>::max();

    virtual ~Photo() = default;

    virtual ns::Ref<PhotoSource> photoSource() const = 0;
    virtual void setPhotoSource(const ns::Ref<PhotoSource>& source) = 0;
    virtual ui::Size size() const = 0;
    virtual void setSize(ui::Size size) = 0;
    virtual std::int64_t index() const = 0;
    virtual void setIndex(std::int64_t index) = 0;
    virtual std::optional<std::string> caption() const = 0;
    virtual void setCaption(const std::optional<std::string>& caption) = 0;
    // The address of the version; none when the photo has none for it.
    virtual std::optional<std::string> URLForVersion(PhotoVersion version) const = 0;
};

} // namespace fw
