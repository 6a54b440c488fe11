#pragma once
// The maker's pages the app links to, on its web site and on the microblog service:
//
//   GET "/iphone/apps"            the maker's page of its iPhone apps: every app of the store's catalogue
//                                 (StoreRecords) with its icon, name, category and description
//   GET "/microblog/<account>"    the maker's page on the microblog service, for kMicroblogAccount (the
//                                 account the app's settings name): its name and its latest posts; another
//                                 account answers 404 with a page saying the user does not exist
//
// HTML pages in Chinese (UTF-8). Stateless; any server thread.

#include "localservices/Router.h"

#include <string_view>

namespace localservices {

class MakerPagesService {
public:
    static constexpr const char* kAppsPagePath = "/iphone/apps";
    static constexpr const char* kMicroblogPrefix = "/microblog/";
    static constexpr const char* kMicroblogAccount = "2286419034";

    static void addRoutes(Router& router);
    static ServiceResponse appsPage(const ServiceRequest& request);
    static ServiceResponse microblogPage(std::string_view account);
};

} // namespace localservices
