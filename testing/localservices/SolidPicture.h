#pragma once
// A picture of one colour, as the local services serve every picture they list (posters, store icons,
// topic pictures), and the reply that carries it as a PNG file. Plain value; any thread.

#include "localservices/ServiceResponse.h"

#include <cstdint>
#include <optional>

namespace localservices {

struct SolidPicture {
    int width = 0;
    int height = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// 200 with the picture as PNG; 404 for no picture, 500 when it cannot be encoded.
ServiceResponse solidPictureReply(const std::optional<SolidPicture>& picture);

} // namespace localservices
