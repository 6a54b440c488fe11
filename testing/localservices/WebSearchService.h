#pragma once
// The web search page that the app's search list links to: GET "/websearch/s" with the query "wd" (the
// searched text; "ie" names its encoding and is not read) answers a small HTML results page whose title and
// heading name the text and which lists the names (at most kMostResults) of the data set's films and series
// whose name holds the text, or says that nothing was found. Without "wd" it answers 400. The text is
// escaped wherever the page shows it. Read-only; any server thread.

#include "localservices/Router.h"

#include <cstddef>

namespace localservices {

class VideoCatalogue;

class WebSearchService {
public:
    static constexpr const char* kPath = "/websearch/s";
    static constexpr std::size_t kMostResults = 20;

    explicit WebSearchService(const VideoCatalogue& catalogue);

    void addRoutes(Router& router) const;
    ServiceResponse results(const ServiceRequest& request) const;

private:
    const VideoCatalogue& m_catalogue;
};

} // namespace localservices
