#pragma once
// Where the lists of videos load their pictures from: a record's icon or photo path appended as it stands
// to the image server's base address, the setting "ImageServiceAddress" (a path on the local services unless
// configured otherwise; its default ends in "/spiderImageServer"). The catalogue, search and episode lists
// all use this one rule. Any thread.

#include <optional>
#include <string>

// The image server's base address, without a trailing "/".
std::string imageServiceAddress();

// The address of a record's picture path; nothing when the record has no path, so that the row keeps its
// default picture instead of asking the server for its bare base address.
std::optional<std::string> imageAddressForPath(const std::optional<std::string>& path);
