#include "localservices/ImageService.h"

#include "localservices/PNGEncoder.h"
#include "localservices/VideoCatalogue.h"

namespace localservices {

ImageService::ImageService(const VideoCatalogue& catalogue)
    : m_catalogue(catalogue)
{
}

void ImageService::addRoutes(Router& router) const
{
    router.addPrefix("GET", kPrefix, [this](const ServiceRequest& request) { return image(request); });
}

ServiceResponse ImageService::image(const ServiceRequest& request) const
{
    const auto found = m_catalogue.image(request.subpath);
    if (!found)
        return ServiceResponse::text(404, "no such image\n");
    std::string png = PNGEncoder::solid(found->width, found->height, found->red, found->green, found->blue);
    if (png.empty())
        return ServiceResponse::text(500, "image could not be encoded\n");
    return ServiceResponse::content("image/png", std::move(png));
}

} // namespace localservices
