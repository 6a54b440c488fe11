#pragma once
// Decodes the PNG and JPEG bytes of the kit's images into cairo image surfaces, for the canvas to paint:
// PNG through cairo, JPEG through libjpeg-turbo. Images beyond kMaxPixels are refused rather than given
// gigabytes. Pure; any thread.

#include "foundation/Value.h"

#include <cstdint>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace console {

struct CairoSurfaceRelease {
    void operator()(cairo_surface_t* surface) const;
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;

class ImageDecoder {
public:
    static constexpr std::uint64_t kMaxPixels = std::uint64_t { 1 } << 26;

    // The picture in the bytes, told PNG or JPEG by its signature; null when it is neither or cannot be
    // decoded.
    static CairoSurface decode(const ns::Data& bytes);
    static CairoSurface decodePNG(const ns::Data& bytes);
    static CairoSurface decodeJPEG(const ns::Data& bytes);
};

} // namespace console
