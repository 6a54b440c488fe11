#pragma once
// One still of the photo viewer: a photo given up front (fw::ListedPhoto) whose small picture also serves
// as its thumbnail. Main thread.

#include "framework/ListedPhoto.h"

class AppPhoto : public fw::ListedPhoto {
public:
    ns::Ref<AppPhoto> initWithURL(const Text& URL, const Text& smallURL, ui::Size size, const Text& caption);
    ns::Ref<AppPhoto> initWithURL(const Text& URL, const Text& smallURL, ui::Size size);
};
