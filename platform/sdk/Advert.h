#pragma once
// What the advert service answers an ask with: an advert (its picture and the address its click opens),
// or an error saying why there is none. Plain values; any thread.

#include "foundation/Object.h"

#include <string>

namespace ui {
class Image;
}

namespace sdk {

struct Advert {
    // The picture, at the size that was asked for.
    ns::Ref<ui::Image> picture;
    // The advertiser's page, opened by a click.
    std::string clickAddress;
};

struct AdvertError {
    enum class Code {
        NoFill,        // the service had no advert for the id
        ServiceFailed, // the service answered with an error, or with no usable picture
        NetworkFailed, // no answer came (no network, refused, cut off, timed out)
        InvalidRequest, // the ask lacked an id or a size, or no service address is set
    };
    Code code = Code::NoFill;
    // A short text for logs (never holds an id or a key).
    std::string message;
};

} // namespace sdk
