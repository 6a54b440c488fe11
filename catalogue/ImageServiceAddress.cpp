/*
 * Joins the configured image server address with a record's picture path, giving no address for an
 * absent or empty path.
 */
#include "catalogue/ImageServiceAddress.h"

#include "device/Settings.h"

std::string imageServiceAddress()
{
    return device::Settings::shared().serviceAddress("ImageServiceAddress");
}

std::optional<std::string> imageAddressForPath(const std::optional<std::string>& path)
{
    if (!path || path->empty())
        return std::nullopt;
    return imageServiceAddress() + *path;
}
