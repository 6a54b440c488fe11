/*
 * Answers select requests on the fixture data set: the handler parses the request into a
 * SelectQuery, runs it over the catalogue's documents and writes the matches in the index's XML
 * form.
 */
#include "localservices/VideoIndexService.h"

#include "localservices/IndexReplyWriter.h"
#include "localservices/SelectQuery.h"
#include "localservices/VideoCatalogue.h"

namespace localservices {

VideoIndexService::VideoIndexService(const VideoCatalogue& catalogue)
    : m_catalogue(catalogue)
{
}

void VideoIndexService::addRoutes(Router& router) const
{
    auto handler = [this](const ServiceRequest& request) { return select(request); };
    const std::string path = kSelectPath;
    router.addExact("GET", path, handler);
    // The same handler also answers the path without its final "/".
    router.addExact("GET", path.substr(0, path.size() - 1), handler);
}

ServiceResponse VideoIndexService::select(const ServiceRequest& request) const
{
    std::string error;
    const auto query = SelectQuery::parse(request, error);
    if (!query)
        return ServiceResponse::text(400, "bad select request: " + error + "\n");
    return ServiceResponse::content("application/xml; charset=utf-8",
        IndexReplyWriter::write(request, query->execute(m_catalogue.documents())));
}

} // namespace localservices
