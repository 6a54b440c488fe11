/*
 * Maps a kind number to the kind the sheet shows and to its Chinese label, treating every unknown
 * number as the year.
 */
#include "catalogue/CategoryKind.h"

std::int64_t CategoryKind::shown(std::int64_t kind)
{
    return kind == kType || kind == kRegion ? kind : kYear;
}

std::string CategoryKind::label(std::int64_t kind)
{
    switch (shown(kind)) {
    case kType:
        return "类型";
    case kRegion:
        return "地区";
    default:
        return "年份";
    }
}
