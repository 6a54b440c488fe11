/*
 * Decodes the body with ui::Image::imageWithData. A failed decode answers an error text and keeps
 * the previously accepted picture.
 */
#include "framework/URLImageResponse.h"

#include "uikit/Image.h"

namespace fw {

std::optional<std::string> URLImageResponse::processResponse(const ns::Ref<URLRequest>& request, const ns::Data& data)
{
    (void)request;
    auto image = ui::Image::imageWithData(data);
    if (!image)
        return std::string("the reply is not a PNG or JPEG picture");
    m_image = std::move(image);
    return std::nullopt;
}

} // namespace fw
