/*
 * Describes a theme record by its code, for example "<ThemeInfo theme=2>" for night.
 */
#include "core/ThemeInfo.h"

#include "foundation/Format.h"

std::string ThemeInfo::description() const
{
    return ns::format("<ThemeInfo theme=%d>", theme);
}
