/*
 * Answers resolver requests. It checks the query, reads the page address back to a record through
 * PlaySources, lists that record's play paths for the asked definition as flvurl elements, and
 * sends the document in the reply form the record's case calls for.
 */
#include "localservices/ResolverService.h"

#include "localservices/PlaySources.h"
#include "localservices/XMLReply.h"

namespace localservices {

namespace {

using Case = PlaySources::Case;

// Serves both pages the data set lacks and the ResolverWithoutList case: the declaration and an
// empty resolve element, with no list at all.
std::string withoutList()
{
    return std::string(XMLReply::kDeclaration) + "<resolve/>\n";
}

} // namespace

ResolverService::ResolverService(const PlaySources& sources)
    : m_sources(sources)
{
}

void ResolverService::addRoutes(Router& router) const
{
    router.addExact("GET", kPath, [this](const ServiceRequest& request) { return reply(request); });
}

ServiceResponse ResolverService::reply(const ServiceRequest& request) const
{
    const auto address = request.queryValue("sourceUrl");
    const auto hd = request.queryValue("hd");
    // hd is compared as text, so a missing hd, "01" or " 1" is neither definition and answers 400.
    if (!address || (hd != "1" && hd != "2"))
        return ServiceResponse::text(400, "a resolver request names a sourceUrl and hd 1 or 2\n");
    const auto page = m_sources.page(*address);
    if (!page)
        return XMLReply::reply(ReplyForm::Whole, withoutList());

    const Case which = m_sources.caseOf(*page->record);
    if (which == Case::ResolverWithoutList)
        return XMLReply::reply(ReplyForm::Whole, withoutList());
    const auto definition = hd == "1" ? PlaySources::Definition::High : PlaySources::Definition::Standard;
    std::string document = std::string(XMLReply::kDeclaration) + "<resolve><flvinfolist>";
    for (const auto& path : m_sources.playPaths(*page->record, definition))
        document += XMLReply::element("flvurl", path.empty() ? path : "http://" + request.host() + path);
    document += "</flvinfolist></resolve>\n";
    // The whole document is always built; replyForm then decides whether it goes out whole, cut,
    // empty or replaced.
    return XMLReply::reply(PlaySources::replyForm(which, PlaySources::Service::Resolver), document);
}

} // namespace localservices
