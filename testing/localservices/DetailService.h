#pragma once
// The detail service: GET "/webservice/iplaydetail_new.jsp?type=<assetType>&id=<id>&iid=<itemId>" answers
// the source sites that carry a record of the fixture (see PlaySources):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <detail><asset><id>1001000</id><name>星光少年</name>
//     <playurls><playurl><url>http://<host>/sites/qqlive/play?vid=1001000&amp;ep=0</url>
//       <resourcecode>qqlive</resourcecode></playurl>...</playurls></asset></detail>
//
// with one "playurl" per source in the sources' order. The films of the detail cases answer their fault
// instead (cut off, empty, an HTML page, an "asset" without "playurls"). A request that names no record of
// the data set answers "<detail/>" (a document without "asset"); one without type, id or iid answers 400.
// Read-only; any server thread.

#include "localservices/Router.h"

namespace localservices {

class PlaySources;

class DetailService {
public:
    static constexpr const char* kPath = "/webservice/iplaydetail_new.jsp";

    explicit DetailService(const PlaySources& sources);

    void addRoutes(Router& router) const;
    ServiceResponse reply(const ServiceRequest& request) const;

private:
    const PlaySources& m_sources;
};

} // namespace localservices
