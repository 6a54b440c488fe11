/*
 * Answers the web search page: reads "wd" from the query, collects the names of head catalogue
 * documents whose assetName contains that text, and writes them as an escaped HTML list, or as a
 * fixed no-results paragraph when none match. Names come in catalogue order, and collecting stops
 * at kMostResults.
 */
#include "localservices/WebSearchService.h"

#include "localservices/IndexReplyWriter.h"
#include "localservices/VideoCatalogue.h"

#include <string>
#include <vector>

namespace localservices {

namespace {

// A missing field reads as empty, so a document without assetName never matches below.
std::string fieldText(const IndexDocument& document, std::string_view name)
{
    const IndexField* field = document.field(name);
    return field ? field->value : std::string();
}

} // namespace

WebSearchService::WebSearchService(const VideoCatalogue& catalogue)
    : m_catalogue(catalogue)
{
}

void WebSearchService::addRoutes(Router& router) const
{
    // The route captures this, so the service must outlive the router that holds the route.
    router.addExact("GET", kPath, [this](const ServiceRequest& request) { return results(request); });
}

ServiceResponse WebSearchService::results(const ServiceRequest& request) const
{
    const auto text = request.queryValue("wd");
    if (!text)
        return ServiceResponse::text(400, "wd missing\n");
    std::vector<std::string> names;
    for (const auto& document : m_catalogue.documents()) {
        // Checked before each document, so the loop stops as soon as the 20th name is kept,
        // without reading further documents.
        if (names.size() == kMostResults)
            break;
        // Head documents only: an episode is found through its series.
        const std::string name = fieldText(document, "assetName");
        // A plain byte-wise substring test: an empty "wd" matches every named head document, so
        // the first 20 of them are listed.
        if (fieldText(document, "idx") == "0" && !name.empty() && name.find(*text) != std::string::npos)
            names.push_back(name);
    }
    const std::string heading = "星澜搜索：" + IndexReplyWriter::escape(*text);
    // The title heads the page as the browser shows it; the body holds the results alone.
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + heading + "</title></head>\n<body>\n";
    if (names.empty()) {
        page += "<p>没有找到相关结果。</p>\n";
    } else {
        page += "<ul>\n";
        for (const auto& name : names)
            page += "<li>" + IndexReplyWriter::escape(name) + "</li>\n";
        page += "</ul>\n";
    }
    page += "</body></html>\n";
    return ServiceResponse::content("text/html; charset=utf-8", std::move(page));
}

} // namespace localservices
