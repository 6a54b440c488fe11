/*
 * Creates an image view with the given frame whose day and night pictures are the two given names,
 * each with a "png" suffix.
 */
#include "widgets/ThemedImageViews.h"

#include "core/ThemeInfo.h"
#include "core/UIImageViewTheme.h"

ns::Ref<UIImageViewTheme> ThemedImageViews::make(const ui::Rect& frame, const std::string& dayName, const std::string& nightName)
{
    auto view = ns::alloc<UIImageViewTheme>();
    view->initWithFrame(frame);
    view->setImagePathByType(ThemeInfo::kDay, dayName, "png");
    view->setImagePathByType(ThemeInfo::kNight, nightName, "png");
    return view;
}
