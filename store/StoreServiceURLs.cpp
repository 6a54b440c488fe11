/*
 * Builds the store call addresses by appending a fixed path, and for some calls a query, to the
 * base address read from the device settings at each call. Numbers are written in decimal, and
 * only the search text is escaped.
 */
#include "store/StoreServiceURLs.h"

#include "device/Settings.h"
#include "foundation/URLEscaping.h"

std::string storeServiceURL(std::string_view path)
{
    // Plain concatenation with no separator, so the base must not end in "/" if the path is to
    // have a single one. An empty setting leaves only the path.
    return device::Settings::shared().serviceAddress(kAppStoreServiceAddressKey) + std::string(path);
}

std::string itunesIDServiceURL() { return storeServiceURL(kItunesIDServicePath); }

std::string updateInfoServiceURL() { return storeServiceURL(kUpdateInfoServicePath); }

std::string topListServiceURL(std::int64_t category, std::int64_t page)
{
    // For example, topListServiceURL(3, 2) gives the base followed by
    // "/dromlet1.1/gettoplist.aspx?category=3&page=2".
    return storeServiceURL(kTopListServicePath) + "?category=" + std::to_string(category) + "&page=" + std::to_string(page);
}

std::string appDetailServiceURL(std::int64_t appId)
{
    return storeServiceURL(kAppDetailServicePath) + "?id=" + std::to_string(appId);
}

std::string recommandServiceURL(std::int64_t category)
{
    return storeServiceURL(kRecommandServicePath) + "?category=" + std::to_string(category);
}

std::string adRecommandServiceURL(std::int64_t category)
{
    return storeServiceURL(kAdRecommandServicePath) + "?category=" + std::to_string(category);
}

std::string searchServiceURL(std::string_view text, std::int64_t page)
{
    // The search text is percent-escaped as a component, so characters such as "&" or " " cannot
    // break the query. The page number needs no escaping.
    return storeServiceURL(kSearchServicePath) + "?key=" + ns::stringByAddingPercentEscapesForComponent(text)
        + "&page=" + std::to_string(page);
}

std::string topicAppsServiceURL(std::int64_t topicId)
{
    return storeServiceURL(kTopicAppsServicePath) + "?id=" + std::to_string(topicId);
}

std::string sameAuthorServiceURL() { return storeServiceURL(kSameAuthorServicePath); }
