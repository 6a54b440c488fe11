#pragma once
// What the category column tells its delegate: the row the user tapped, when it is not the selected one.

#include <cstdint>

class CategoryProtocol {
public:
    virtual ~CategoryProtocol() = default;
    virtual void CategoryItemBeTouch(std::int64_t row) = 0;
};
