#pragma once
// One decoded video frame as RGB pixels: what the player's view draws and tests read. A plain value; any
// thread.

#include <string>

namespace media {

struct MovieFrame {
    int width = 0;
    int height = 0;
    // Seconds into the movie the frame is shown at.
    double time = 0;
    // width * height * 3 bytes (red, green, blue), rows top to bottom, no padding.
    std::string rgb;
};

} // namespace media
