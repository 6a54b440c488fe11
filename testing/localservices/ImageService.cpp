/*
 * Routes every GET under kPrefix to image(), which asks the catalogue about the request's subpath
 * and turns its answer into a picture reply.
 */
#include "localservices/ImageService.h"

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
    return solidPictureReply(m_catalogue.image(request.subpath));
}

} // namespace localservices
