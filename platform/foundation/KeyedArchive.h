#pragma once
// The reserved names of the keyed archive tree, shared by KeyedArchiver and KeyedUnarchiver
// (KeyedArchiver.h describes the layout).

#include <cstdint>
#include <string>
#include <string_view>

namespace ns::keyed_archive {

inline constexpr std::string_view kArchiver = "$archiver";
inline constexpr std::string_view kArchiverName = "ns.KeyedArchiver";
inline constexpr std::string_view kVersion = "$version";
inline constexpr std::int64_t kArchiveVersion = 1;
inline constexpr std::string_view kTop = "$top";
inline constexpr std::string_view kRootKey = "root";
inline constexpr std::string_view kClass = "$class";
inline constexpr std::string_view kId = "$id";
inline constexpr std::string_view kRef = "$ref";
inline constexpr std::string_view kNull = "$null";
inline constexpr std::string_view kDictionary = "$dictionary";

// An object's own key as stored: keys that start with "$" get one more, so they never meet the reserved ones.
inline std::string escapedKey(std::string_view key)
{
    return key.starts_with('$') ? "$" + std::string(key) : std::string(key);
}

} // namespace ns::keyed_archive
