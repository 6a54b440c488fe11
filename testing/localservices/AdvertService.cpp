/*
 * Serves test adverts under kPrefix. reply checks the format and ids, records the ask, and checks
 * the sizes. It then reads the configuration file for the answer: a PNG in the id's colour, no
 * fill, a server error, a delayed fill or a 503 held until release. The list of asks and the gate
 * are shared with the test thread, which reads or clears asks and holds or releases slow answers.
 */
#include "localservices/AdvertService.h"

#include "foundation/Log.h"
#include "localservices/ConfigurationFile.h"
#include "localservices/PNGEncoder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>

namespace localservices {

namespace {

constexpr std::string_view kAdvertFormats[] = { "banner", "interstitial", "fullscreen" };
constexpr double kDefaultSlowSeconds = 3;
constexpr std::size_t kMaxIdLength = 48;

bool isAdvertId(std::string_view id)
{
    // Ids of 1 to 48 letters, digits, '_' or '-': "slot_1" passes, while "" and "a b" fail.
    return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// A side in points: digits only, 1 to kMaxSide; 0 otherwise.
int sideOf(const std::optional<std::string>& text)
{
    // At most four digits reach stoi, so it cannot overflow; "0" passes the text check but yields
    // 0, like a missing side.
    if (!text || text->empty() || text->size() > 4 || !std::all_of(text->begin(), text->end(), ::isdigit))
        return 0;
    const int side = std::stoi(*text);
    return side <= AdvertService::kMaxSide ? side : 0;
}

// The colour of an id's adverts: a hash of the id, kept away from black.
std::uint32_t colourOf(std::string_view id)
{
    // A 32-bit xor-and-multiply hash over the id's bytes; unsigned arithmetic wraps, so one id
    // always gives the same colour.
    std::uint32_t hash = 2166136261u;
    for (char c : id)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

enum class AdvertAnswer { Fill, NoFill, Slow, Silent, Failing };

std::optional<AdvertAnswer> answerNamed(const ns::Value& value)
{
    // Only the five exact lower-case names match; any other text or a non-text value gives
    // nothing, which planFor treats as a broken configuration.
    if (!value.isText())
        return std::nullopt;
    const std::string& name = value.asText();
    if (name == "fill")
        return AdvertAnswer::Fill;
    if (name == "nofill")
        return AdvertAnswer::NoFill;
    if (name == "slow")
        return AdvertAnswer::Slow;
    if (name == "silent")
        return AdvertAnswer::Silent;
    if (name == "failing")
        return AdvertAnswer::Failing;
    return std::nullopt;
}

struct AdvertPlan {
    AdvertAnswer answer = AdvertAnswer::Fill;
    double slowSeconds = kDefaultSlowSeconds;
};

// The plan for the id from the configuration; nothing when the configuration is broken.
std::optional<AdvertPlan> planFor(const std::string& configPath, const std::string& id)
{
    // The file is read again for every ask, so a test can change the answers between asks without
    // restarting the service.
    const auto configuration = readConfigurationFile(configPath);
    if (!configuration) {
        ns::log("advert service: the configuration file is not a readable JSON object");
        return std::nullopt;
    }
    AdvertPlan plan;
    const auto adverts = configuration->find("adverts");
    // Without an "adverts" object the plan is a fill with the default delay.
    if (adverts == configuration->end())
        return plan;
    if (!adverts->second.isDictionary()) {
        ns::log("advert service: \"adverts\" is not an object");
        return std::nullopt;
    }
    const ns::Value& part = adverts->second;
    const ns::Value* chosen = part.find("answer");
    // A byId entry for this id overrides the shared "answer"; a byId that is not an object is
    // ignored, while a non-object "adverts" counts as broken.
    if (const ns::Value* byId = part.find("byId"); byId && byId->isDictionary()) {
        if (const ns::Value* own = byId->find(id))
            chosen = own;
    }
    if (chosen) {
        const auto answer = answerNamed(*chosen);
        if (!answer) {
            ns::log("advert service: unknown answer for an advert id");
            return std::nullopt;
        }
        plan.answer = *answer;
    }
    // A non-number slowSeconds is ignored, and a negative one becomes 0.
    if (const ns::Value* seconds = part.find("slowSeconds"); seconds && seconds->isNumber())
        plan.slowSeconds = std::max(0.0, seconds->doubleValue());
    return plan;
}

} // namespace

std::optional<std::string> AdvertService::Ask::value(std::string_view name) const
{
    // A repeated parameter name yields its first value.
    for (const auto& [key, text] : parameters) {
        if (key == name)
            return text;
    }
    return std::nullopt;
}

AdvertService::AdvertService(std::string configPath)
    : m_configPath(std::move(configPath))
{
}

void AdvertService::addRoutes(Router& router)
{
    // The route keeps this, so the service must outlive the router's use of it.
    router.addPrefix("GET", kPrefix, [this](const ServiceRequest& request) { return reply(request); });
}

ServiceResponse AdvertService::reply(const ServiceRequest& request)
{
    // The subpath must equal one of the three formats exactly: "Banner" or "banner/" get 404.
    if (std::find(std::begin(kAdvertFormats), std::end(kAdvertFormats), request.subpath) == std::end(kAdvertFormats))
        return ServiceResponse::text(404, "no such advert format\n");
    // With a space parameter, the space id is the advert id and publisher is not checked; without
    // one, placement is the id and publisher must pass the same id check.
    const bool spaceClient = request.queryValue("space").has_value();
    const std::optional<std::string> id = spaceClient ? request.queryValue("space") : request.queryValue("placement");
    if (!id || !isAdvertId(*id) || (!spaceClient && !isAdvertId(request.queryValue("publisher").value_or(""))))
        return ServiceResponse::text(400, "an advert is asked by a space id, or by a publisher and a placement id\n");
    {
        std::lock_guard lock(m_lock);
        // The ask is recorded before the size check, so an ask with a bad size is still listed,
        // while one with a bad format or id is not.
        m_asks.push_back(Ask { request.subpath, request.query });
    }
    const int width = sideOf(request.queryValue("width"));
    const int height = sideOf(request.queryValue("height"));
    if (width == 0 || height == 0)
        return ServiceResponse::text(400, "an advert needs a width and a height\n");

    const auto plan = planFor(m_configPath, *id);
    if (!plan)
        return ServiceResponse::text(500, "the adverts' configuration is broken\n");
    // Slow hands its delay to the gate and then fills like Fill; Silent waits for the gate's
    // release and then answers 503.
    switch (plan->answer) {
    case AdvertAnswer::NoFill:
        return ServiceResponse::text(204, "");
    case AdvertAnswer::Failing:
        return ServiceResponse::text(500, "advert service failure\n");
    case AdvertAnswer::Slow:
        m_gate.wait(std::chrono::duration<double>(plan->slowSeconds));
        break;
    case AdvertAnswer::Silent:
        m_gate.waitForRelease();
        return ServiceResponse::text(503, "the advert service stopped\n");
    case AdvertAnswer::Fill:
        break;
    }
    return fill(request, *id, width, height);
}

ServiceResponse AdvertService::fill(const ServiceRequest& request, const std::string& id, int width, int height) const
{
    const std::uint32_t colour = colourOf(id);
    // Each channel is 40 plus one byte of the hash modulo 216, so it lies in 40..255: a byte of
    // 250 gives 40 + 34 = 74.
    std::string png = PNGEncoder::solid(width, height, static_cast<std::uint8_t>(40 + colour % 216),
        static_cast<std::uint8_t>(40 + (colour >> 8) % 216), static_cast<std::uint8_t>(40 + (colour >> 16) % 216));
    if (png.empty())
        return ServiceResponse::text(500, "advert picture could not be encoded\n");
    ServiceResponse response = ServiceResponse::content("image/png", std::move(png));
    // The click header names a page for the id on the host the ask was sent to.
    response.headers.emplace_back(kClickHeader, "http://" + request.host() + "/pages/advert-" + id + ".html");
    return response;
}

std::vector<AdvertService::Ask> AdvertService::asks() const
{
    // Returns a copy made under the lock, so the caller can read it while new asks arrive.
    std::lock_guard lock(m_lock);
    return m_asks;
}

void AdvertService::clearAsks()
{
    std::lock_guard lock(m_lock);
    m_asks.clear();
}

void AdvertService::releaseSlowAnswers()
{
    m_gate.release();
}

void AdvertService::holdSlowAnswers()
{
    m_gate.hold();
}

} // namespace localservices
