/*
 * Answers detail requests by looking up the named record in PlaySources and writing it as one XML
 * document, with its play sources unless the record's case leaves them out. The same case, with
 * the detail service, picks the reply form that XMLReply sends the document with.
 */
#include "localservices/DetailService.h"

#include "localservices/PlaySources.h"
#include "localservices/XMLReply.h"

namespace localservices {

DetailService::DetailService(const PlaySources& sources)
    : m_sources(sources)
{
}

void DetailService::addRoutes(Router& router) const
{
    router.addExact("GET", kPath, [this](const ServiceRequest& request) { return reply(request); });
}

ServiceResponse DetailService::reply(const ServiceRequest& request) const
{
    const auto type = request.queryValue("type");
    const auto id = request.queryValue("id");
    const auto itemId = request.queryValue("iid");
    // All three query values are needed to find a record, so a missing one answers 400 before any
    // lookup.
    if (!type || !id || !itemId)
        return ServiceResponse::text(400, "a detail request names type, id and iid\n");
    const IndexDocument* record = m_sources.record(*type, *id, *itemId);
    // An unknown record still gets a whole, well-formed document, only without an asset.
    if (!record)
        return XMLReply::reply(ReplyForm::Whole, std::string(XMLReply::kDeclaration) + "<detail/>\n");

    const PlaySources::Case which = m_sources.caseOf(*record);
    std::string document = std::string(XMLReply::kDeclaration) + "<detail><asset>"
        + XMLReply::element("id", record->value("id")) + XMLReply::element("name", record->value("assetName"));
    if (which != PlaySources::Case::DetailWithoutSources) {
        document += "<playurls>";
        for (const auto& source : m_sources.sources(*record)) {
            // Each url joins the request's own Host with the source's page, so the link points
            // back at whatever address the client used.
            document += "<playurl>" + XMLReply::element("url", "http://" + request.host() + source.page)
                + XMLReply::element("resourcecode", source.code) + "</playurl>";
        }
        document += "</playurls>";
    }
    document += "</asset></detail>\n";
    // The same document is built for every case that carries sources; the form chosen from the
    // case decides how it goes out.
    return XMLReply::reply(PlaySources::replyForm(which, PlaySources::Service::Detail), document);
}

} // namespace localservices
