#pragma once
// The app-search service's list feeds, made from each record's position (no fixture file):
//
//   GET "/hub460/iphoneservicev2/<category>-<rank>-<fee>-1.html-<page>" (apps) and
//   GET "/hub460/iphoneservicegame/<category>-<rank>-<fee>-1.html-<page>" (games), page from 0 (without
//       "-<page>" page 0): a JSON array of app records in the feed keys "ID", "Ti", "Pr", "Op", "Cr", "Si",
//       "Bi", "Ud", "Cn", "Sz", "Cv", "Dc", "Dl". A category holds kAppsPerCategory apps, kPageSize a page,
//       so pages 0 and 1 are full, page 2 is short and later pages are empty arrays. Rank 1 (newest) lists
//       the apps of rank 0 in reverse; fee 1 (paid) prices them. Titles are Chinese names, unique within a
//       list; some carry escaped entities ("&amp;lt;"), some records are deals (an "Op" above "Pr") and some
//       have an empty "Dl".
//   GET "/hub460/iphonetopic.html": a JSON array of kTopicCount topics in the topic keys "ID", "Device",
//       "Name", "Type", "TypeName", "TagOrAppID", "Sequnece", "ImageLink", "Content", "AppNumber", "Index";
//       Chinese names and descriptions, app and game topics in turn.
//   GET "/spiderImageServer/appdeals/<kind>/<id>.png" (kind "icons" or "topics"): a PNG of the id's colour;
//       GET ".../chunkedicons/<id>.png" the same PNG sent chunked, declaring no length.
//
// Broken answers, chosen by the category of the list:
//   kHtmlPageCategory     200 with an HTML page
//   kEmptyBodyCategory    200 with an empty body
//   kTruncatedCategory    200 with the page's JSON cut in the middle
//   kFlakyPageCategory    every page after page 0 answers 503 the first time it is asked, then as usual
//   kChunkedIconCategory  the records' icons are sent chunked, with no declared length
//   kMissingIconCategory  the records' icons name images that answer 404
// Other paths under the feed folders answer 404. Addresses in replies are "http://<host>/..." on these
// services. Any server thread.

#include "localservices/Router.h"

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace localservices {

class AppListService {
public:
    static constexpr const char* kAppsPrefix = "/hub460/iphoneservicev2/";
    static constexpr const char* kGamesPrefix = "/hub460/iphoneservicegame/";
    static constexpr const char* kTopicsPath = "/hub460/iphonetopic.html";
    static constexpr const char* kImagesPrefix = "/spiderImageServer/appdeals/";
    static constexpr int kPageSize = 30;
    static constexpr int kAppsPerCategory = 67;
    static constexpr int kTopicCount = 8;

    static constexpr long kHtmlPageCategory = 9001;
    static constexpr long kEmptyBodyCategory = 9002;
    static constexpr long kTruncatedCategory = 9003;
    static constexpr long kFlakyPageCategory = 9004;
    static constexpr long kChunkedIconCategory = 9005;
    static constexpr long kMissingIconCategory = 9006;

    void addRoutes(Router& router);

    ServiceResponse appList(bool games, const ServiceRequest& request);
    static ServiceResponse topics(const ServiceRequest& request);
    static ServiceResponse image(std::string_view subpath);

private:
    // True the first time the flaky category's page is asked.
    bool failsFirstAsk(const std::string& listKey);

    std::mutex m_lock;
    std::set<std::string> m_askedFlakyPages; // guarded by m_lock
};

} // namespace localservices
