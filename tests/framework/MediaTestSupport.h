#pragma once
// Small helpers shared by the image view, launcher and photo browser tests: PNG bytes of a size, and an
// image view delegate that writes down what it hears.

#include "framework/ImageView.h"
#include "framework/ImageViewDelegate.h"
#include "uikit/Image.h"
#include "uikit/PNGWriter.h"

#include <string>
#include <vector>

namespace framework_tests {

inline std::string pngBytes(std::uint32_t width, std::uint32_t height)
{
    const ns::Data data = ui::PNGWriter::opaque(width, height, 200, 40, 40);
    return std::string(data.begin(), data.end());
}

class RecordingImageViewDelegate : public ns::Object, public fw::ImageViewDelegate {
public:
    std::vector<std::string> events;

    void imageViewDidStartLoad(const ns::Ref<fw::ImageView>&) override { events.push_back("start"); }
    void didLoadImage(const ns::Ref<fw::ImageView>&, const ns::Ref<ui::Image>& image) override
    {
        events.push_back("loaded " + std::to_string(static_cast<int>(image->size().width)) + "x"
            + std::to_string(static_cast<int>(image->size().height)));
    }
    void didFailLoadWithError(const ns::Ref<fw::ImageView>&, const std::string&) override { events.push_back("failed"); }
};

} // namespace framework_tests
