#pragma once
// One entry of a category list: a genre, region or year of the video catalogue's category picker (built from
// the bundle's category resource), or a category of the app store. Every field is zero or empty until set.
// A plain record: used on the thread that holds it.

#include "foundation/Object.h"

#include <cstdint>
#include <string>

class CategoryObject : public ns::Object {
public:
    std::int64_t cid = 0;
    // The query key the category picker builds its filter from.
    std::string key;
    std::string name;
    std::string icon;
    std::string url;
    std::int64_t count = 0;

    ns::Ref<CategoryObject> init() { return self<CategoryObject>(); }
    std::string description() const override;
};
