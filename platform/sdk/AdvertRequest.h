#pragma once
// One ask of the advert service: GET <AdvertServiceAddress>/<format> with the client's ids, the size in
// points ("width", "height") and the targeting answers ("gender" as its number, "postalCode",
// "dateOfBirth", "keywords" joined by ",", "phoneNumber", "location"), every value escaped as a query
// component. The service answers 200 with the picture (PNG or JPEG) and the click address in the header
// "Advert-Click", 204 when it has no advert, any other status on failure (see testing/localservices/README.md).
//
// The completion runs once, through the main loop (also for an ask that cannot be made), and not after
// cancel() or once the request is gone: the caller keeps the request while it waits. Main thread only.

#include "foundation/Object.h"
#include "sdk/Advert.h"
#include "sdk/AdvertTargeting.h"
#include "uikit/Geometry.h"

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

class HTTPFetch;

struct AdvertQuery {
    // The kind of advert, the last part of the route ("banner").
    std::string format;
    // The client's ids as query parameters, in order (e.g. {"space", "1234567"}); each must be non-empty.
    std::vector<std::pair<std::string, std::string>> ids;
    ui::Size size;
    AdvertTargeting targeting;
};

class AdvertRequest : public ns::Object {
public:
    using Result = std::variant<Advert, AdvertError>;
    using Completion = std::function<void(Result)>;

    // Seconds the whole answer may take.
    static constexpr double kTimeoutSeconds = 15;
    // The largest picture accepted.
    static constexpr std::size_t kMaxPictureBytes = 2 << 20;

    static ns::Ref<AdvertRequest> start(const AdvertQuery& query, Completion completion);
    void cancel();

    // The address asked for the query; empty when the query lacks an id or a size, or no service
    // address is set.
    static std::string addressFor(const AdvertQuery& query);

private:
    void finish(Result result);

    ns::Ref<HTTPFetch> m_fetch;
    Completion m_completion;
};

} // namespace sdk
