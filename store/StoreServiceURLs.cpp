#include "store/StoreServiceURLs.h"

#include "device/Settings.h"

namespace {

std::string storeServiceURL(const char* path)
{
    return device::Settings::shared().serviceAddress(kAppStoreServiceAddressKey) + path;
}

} // namespace

std::string itunesIDServiceURL() { return storeServiceURL(kItunesIDServicePath); }

std::string updateInfoServiceURL() { return storeServiceURL(kUpdateInfoServicePath); }
