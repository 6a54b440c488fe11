#pragma once
// Replies that go wrong on purpose, for soak and robustness tests of the app's HTTP client:
// GET "/faults/<kind>/<n>" where n is any number of 1 to 9 digits that names the request, and kind is
//   healthy   200 with the body healthyBody(n);
//   trickle   200 declaring kTrickleLength bytes, then one byte every 100 ms until the client goes away,
//             the server stops or the bytes are sent (a minute);
//   truncate  200 declaring a Content-Length of kTruncatedLength, then no body: the server closes.
// Any other path under "/faults/" answers 404. Replies that close inside their header block come from
// HeaderCutServer: the HTTP library the services run on always writes a header block whole.
// Stateless; any server thread.

#include "localservices/Router.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace localservices {

class FaultService {
public:
    static constexpr const char* kPrefix = "/faults/";
    static constexpr std::uint64_t kTrickleLength = 600;
    static constexpr std::uint64_t kTruncatedLength = 4096;

    static void addRoutes(Router& router);
    static ServiceResponse reply(std::string_view subpath);
    static std::string healthyBody(std::string_view number);
};

} // namespace localservices
