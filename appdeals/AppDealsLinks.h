#pragma once
// The outside pages the app-deals lists and screens link to, built from the settings: an app's page in the app
// store's web site ("http://<AppStoreHost>/app/id<id>?mt=8"), the product's own page there (its id is the
// setting "ProductStoreId"), and the maker's page on the microblog service ("<MicroblogAddress>/<account>",
// an address that is empty or a path being taken on the local services). Ids are percent-escaped as path
// components. Any thread.

#include <string>

struct AppDealsLinks {
    static constexpr const char* kStoreHostKey = "AppStoreHost";
    static constexpr const char* kProductStoreIdKey = "ProductStoreId";
    static constexpr const char* kMicroblogAddressKey = "MicroblogAddress";
    static constexpr const char* kMicroblogAccountKey = "MicroblogAccount";

    // "http://<AppStoreHost>", the store's web site.
    static std::string storeWebAddress();
    static std::string storeLink(const std::string& applicationId);
    static std::string productStoreLink();
    static std::string microblogLink();
};
