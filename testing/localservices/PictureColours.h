#pragma once
// The colours of the services' generated pictures of records (apps, topics, categories): a small palette of
// saturated colours that sit well on a list's white rows, picked by the record's id, so that a record's
// pictures share a colour and twelve records in a row all differ. Pure; any thread.

#include <cstdint>

namespace localservices {

struct PictureColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// The colour of the record with the id: twelve consecutive ids give twelve different colours.
PictureColour pictureColourOf(std::int64_t recordId);

// The colour half way to white (a light background, such as a screenshot's).
PictureColour lighterColour(PictureColour colour);

} // namespace localservices
