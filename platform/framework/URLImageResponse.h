#pragma once
// A response that reads the reply as a picture (PNG or JPEG). A body that is not one is refused, so the
// request fails and nothing is stored in the URL cache. Main thread.

#include "framework/URLResponse.h"

namespace ui {
class Image;
}

namespace fw {

class URLImageResponse : public URLResponse {
public:
    std::optional<std::string> processResponse(const ns::Ref<URLRequest>& request, const ns::Data& data) override;

    // The picture of the last accepted reply.
    const ns::Ref<ui::Image>& image() const { return m_image; }

private:
    ns::Ref<ui::Image> m_image;
};

} // namespace fw
