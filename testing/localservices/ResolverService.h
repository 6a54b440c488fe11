#pragma once
// The resolver: GET "/ivideocatServlet?sourceUrl=<page address>&hd=<1|2>" turns a page address of the
// detail service (escaped as a query value: it carries its own "?", "&" and "=") into play addresses on
// the video service, for definition 1 (high) or 2 (standard):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <resolve><flvinfolist><flvurl>http://<host>/videos/film.mp4</flvurl></flvinfolist></resolve>
//
// with one "flvurl" per address (three for the segmented film). The films of the resolver cases answer
// their fault instead (cut off, empty, an HTML page, no "flvinfolist", a list without "flvurl", addresses
// without text). A page the data set does not have (a stale page, or an address whose query was not
// escaped and so lost its "ep") answers "<resolve/>", without "flvinfolist". A request without sourceUrl,
// or whose hd is not 1 or 2, answers 400. Read-only; any server thread.

#include "localservices/Router.h"

namespace localservices {

class PlaySources;

class ResolverService {
public:
    static constexpr const char* kPath = "/ivideocatServlet";

    explicit ResolverService(const PlaySources& sources);

    void addRoutes(Router& router) const;
    ServiceResponse reply(const ServiceRequest& request) const;

private:
    const PlaySources& m_sources;
};

} // namespace localservices
