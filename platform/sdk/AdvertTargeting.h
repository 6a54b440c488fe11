#pragma once
// What an app tells the advert service about its user, so that adverts may be chosen for them. Every
// answer is optional; absent answers are not sent. Plain value; any thread.

#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class AdvertGender : int { Unknown = 0, Male = 1, Female = 2 };

struct AdvertTargeting {
    std::optional<AdvertGender> gender;
    std::optional<std::string> postalCode;
    // "yyyyMMdd".
    std::optional<std::string> dateOfBirth;
    std::vector<std::string> keywords;
    std::optional<std::string> phoneNumber;
    // "latitude,longitude".
    std::optional<std::string> location;

    bool operator==(const AdvertTargeting&) const = default;
};

} // namespace sdk
