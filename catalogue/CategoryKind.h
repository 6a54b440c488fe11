#pragma once
// The kinds of entries the category sheet offers, numbered as its kind switch (SegmentView_iphone) and its
// choice text number them: the type 0, the region 1, the year 2. Any other number is read as the year,
// everywhere in the sheet. Any thread.

#include <cstdint>
#include <string>

struct CategoryKind {
    static constexpr std::int64_t kType = 0;
    static constexpr std::int64_t kRegion = 1;
    static constexpr std::int64_t kYear = 2;

    // The kind the number stands for: the type and the region as they are, anything else the year.
    static std::int64_t shown(std::int64_t kind);
    // The kind's label: "类型", "地区", or "年份" for anything else.
    static std::string label(std::int64_t kind);
};
