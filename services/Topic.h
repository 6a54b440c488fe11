#pragma once
// One topic (a collection of apps) of a topic-list feed. Plain data filled by TopicJsonParser; texts are
// unset when the feed did not carry them. Any thread, one at a time.

#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

class Topic : public ns::Object {
public:
    std::int32_t ID = 0;
    std::int32_t Device = 0;
    std::int32_t Type = 0;
    std::int32_t TagOrAppID = 0;
    std::int32_t Sequnece = 0;
    std::int32_t AppNumber = 0;
    std::int32_t Index = 0;
    std::optional<std::string> Name;
    std::optional<std::string> TypeName;
    std::optional<std::string> ImageLink;
    std::optional<std::string> Content;
};

