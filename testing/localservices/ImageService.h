#pragma once
// The image server: GET "/spiderImageServer<path>" answers a PNG for every icon and photo path of the data
// set (each in its own colour, made on request); any other path answers 404. Read-only; any server thread.

#include "localservices/Router.h"

namespace localservices {

class VideoCatalogue;

class ImageService {
public:
    static constexpr const char* kPrefix = "/spiderImageServer";

    explicit ImageService(const VideoCatalogue& catalogue);

    void addRoutes(Router& router) const;
    ServiceResponse image(const ServiceRequest& request) const;

private:
    const VideoCatalogue& m_catalogue;
};

} // namespace localservices
