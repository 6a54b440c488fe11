#include "store/StoreServiceURLs.h"

#include "device/Settings.h"

std::string storeServiceURL(std::string_view path)
{
    return device::Settings::shared().serviceAddress(kAppStoreServiceAddressKey) + std::string(path);
}

std::string itunesIDServiceURL() { return storeServiceURL(kItunesIDServicePath); }

std::string updateInfoServiceURL() { return storeServiceURL(kUpdateInfoServicePath); }
