/*
 * Starts a help photo through fw::ListedPhoto and hands back this object typed as a HelpPhoto.
 */
#include "shell/HelpPhoto.h"

ns::Ref<HelpPhoto> HelpPhoto::initWithURL(const std::string& URL, const std::optional<std::string>& smallURL, ui::Size size)
{
    // The short form passes no caption.
    return initWithURL(URL, smallURL, size, std::nullopt);
}

ns::Ref<HelpPhoto> HelpPhoto::initWithURL(const std::string& URL, const std::optional<std::string>& smallURL, ui::Size size,
    const std::optional<std::string>& caption)
{
    fw::ListedPhoto::initWithURL(URL, smallURL, size, caption);
    return self<HelpPhoto>();
}
