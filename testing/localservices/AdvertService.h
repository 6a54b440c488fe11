#pragma once
// The advert service both advert clients ask: GET "/adverts/<format>", the format one of "banner",
// "interstitial" (the placement client's full-screen advert) and "fullscreen" (the space client's), with
// the client's ids ("space" for the space client; "publisher" and "placement" for the placement client),
// "width" and "height" in points (1 to kMaxSide) and the targeting answers ("gender", "postalCode",
// "dateOfBirth", "keywords", and any others the client sends, such as "phoneNumber" or "location"). An ask
// without an id or a size answers 400. Otherwise the answer for the id (the space id, or the placement
// id), whatever the format, comes from the configuration file's "adverts" object, read at every ask:
//
//   "adverts": { "answer": "fill", "slowSeconds": 3, "byId": { "7318406": "nofill" } }
//
// "answer" is the answer for ids that "byId" does not name (default "fill"); the answers are
//   fill     200: a PNG of the size asked, of a colour of the id's own, with the header "Advert-Click"
//            naming the advertiser's page on the local pages (http://<host>/pages/advert-<id>.html);
//   nofill   204, no body;
//   slow     fill, after "slowSeconds" real seconds (default 3), or at once when the services stop;
//   silent   no answer at all while the services run; 503 once they stop (for the clients' time-outs);
//   failing  500.
// Without the file or without "adverts" every id is filled. An unknown answer, or a configuration that is
// not a JSON object, answers 500 with a log line, so that a broken fixture shows.
//
// Every ask that names its ids is recorded, in arrival order, before it is answered, for tests to read.
// Any server thread.

#include "localservices/Router.h"
#include "localservices/SlowAnswerGate.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace localservices {

class AdvertService {
public:
    static constexpr const char* kPrefix = "/adverts/";
    static constexpr const char* kClickHeader = "Advert-Click";
    static constexpr int kMaxSide = 2048;

    // One recorded ask: the advert's format ("banner", "interstitial", "fullscreen") and the query parameters as they arrived.
    struct Ask {
        std::string format;
        std::vector<std::pair<std::string, std::string>> parameters;
        // The parameter's first value, or nothing.
        std::optional<std::string> value(std::string_view name) const;
    };

    explicit AdvertService(std::string configPath);

    void addRoutes(Router& router);
    ServiceResponse reply(const ServiceRequest& request);

    std::vector<Ask> asks() const;
    void clearAsks();

    // Slow and silent answers wait no longer once the services stop, and wait again once they start.
    void releaseSlowAnswers();
    void holdSlowAnswers();

private:
    ServiceResponse fill(const ServiceRequest& request, const std::string& id, int width, int height) const;

    std::string m_configPath;
    mutable std::mutex m_lock;
    SlowAnswerGate m_gate;
    std::vector<Ask> m_asks;   // guarded by m_lock
};

} // namespace localservices
