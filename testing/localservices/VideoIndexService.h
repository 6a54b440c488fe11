#pragma once
// The video index's select service: GET "/solragent/spiderSchemaIndex/select/" (with or without the last
// "/") runs a select request (see SelectQuery) over the fixture data set and answers in the index's XML
// form (see IndexReplyWriter). Syntax it does not know answers 400 with a short text. Read-only; any
// server thread.

#include "localservices/Router.h"

#include <string>
#include <vector>

namespace localservices {

class VideoCatalogue;

class VideoIndexService {
public:
    static constexpr const char* kSelectPath = "/solragent/spiderSchemaIndex/select/";

    explicit VideoIndexService(const VideoCatalogue& catalogue);

    void addRoutes(Router& router) const;
    ServiceResponse select(const ServiceRequest& request) const;

private:
    const VideoCatalogue& m_catalogue;
};

} // namespace localservices
