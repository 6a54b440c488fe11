#pragma once
// Shared by the full-screen advert tests: the advert banner fixture (local services, settings, window and
// root controller), and what a person reads on a view tree and taps by its text, as the console does.

#include "AdvertBannerFixture.h"

#include <string>
#include <vector>

namespace advert_testing {

class FullScreenAdvertFixture : public AdvertBannerFixture {
protected:
    // The texts read on the view and the subviews it lets be read, front to back; hidden views read nothing.
    static std::vector<std::string> readings(const ns::Ref<ui::View>& view);
    // Taps the first element that reads as the text; false when there is none or it cannot be tapped.
    static bool tapReading(const ns::Ref<ui::View>& view, const std::string& text);
};

} // namespace advert_testing
