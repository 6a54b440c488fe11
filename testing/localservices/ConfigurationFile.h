#pragma once
// The configuration file the local services are given (--config): one JSON object, read again at every
// use, so that a test may replace it between two requests. Any thread.

#include "foundation/Value.h"

#include <optional>
#include <string>

namespace localservices {

// The file's object: empty for no path or no file at the path; nothing when the file is not a readable
// JSON object (the caller says so in its log and its answer, so that a broken fixture shows).
std::optional<ns::Dictionary> readConfigurationFile(const std::string& path);

} // namespace localservices
