/*
 * Turns an optional single-colour picture into a reply. No picture gives 404, an empty encoder
 * result gives 500, and otherwise the PNG bytes go out as image/png with status 200.
 */
#include "localservices/SolidPicture.h"

#include "localservices/PNGEncoder.h"

#include <string>
#include <utility>

namespace localservices {

ServiceResponse solidPictureReply(const std::optional<SolidPicture>& picture)
{
    if (!picture)
        return ServiceResponse::text(404, "no such image\n");
    std::string png = PNGEncoder::solid(picture->width, picture->height, picture->red, picture->green, picture->blue);
    if (png.empty())
        return ServiceResponse::text(500, "image could not be encoded\n");
    return ServiceResponse::content("image/png", std::move(png));
}

} // namespace localservices
