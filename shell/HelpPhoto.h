#pragma once
// One picture of the help pictures: a photo given up front (fw::ListedPhoto), always with a full address.
// Main thread.

#include "framework/ListedPhoto.h"

class HelpPhoto : public fw::ListedPhoto {
public:
    ns::Ref<HelpPhoto> initWithURL(const std::string& URL, const std::optional<std::string>& smallURL, ui::Size size);
    ns::Ref<HelpPhoto> initWithURL(const std::string& URL, const std::optional<std::string>& smallURL, ui::Size size,
        const std::optional<std::string>& caption);
};
