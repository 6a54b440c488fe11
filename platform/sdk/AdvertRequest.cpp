/*
 * Builds the advert service's address from a query and runs one fetch for it, turning the HTTP
 * reply into an Advert or an AdvertError. start checks the address and the network first. A
 * failure before the fetch is reported through finishLater, which posts to the main loop, so the
 * completion never runs inside start. The fetch callback and the posted failures hold the request
 * only weakly, so a request the caller has dropped reports nothing. finish takes the completion
 * out before calling it, and cancel clears it, so it runs at most once.
 */
#include "sdk/AdvertRequest.h"

#include "device/Network.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/URLEscaping.h"
#include "sdk/AdvertSettings.h"
#include "sdk/HTTPFetch.h"
#include "uikit/Image.h"

#include <cmath>

namespace sdk {

namespace {

constexpr const char* kClickHeader = "Advert-Click";

void appendParameter(std::string& address, std::string_view name, std::string_view value)
{
    address += address.find('?') == std::string::npos ? "?" : "&";
    address += ns::stringByAddingPercentEscapesForComponent(name);
    address += "=";
    address += ns::stringByAddingPercentEscapesForComponent(value);
}

std::string sizeText(double points)
{
    // Sizes are sent as whole points, rounded half away from zero, so 49.5 becomes "50".
    return std::to_string(static_cast<long long>(std::lround(points)));
}

bool isWebAddress(const std::string& address)
{
    return ns::hasPrefix(address, "http://") || ns::hasPrefix(address, "https://");
}

AdvertRequest::Result readReply(const std::optional<HTTPFetch::Reply>& reply)
{
    if (!reply)
        return AdvertError { AdvertError::Code::NetworkFailed, "no answer from the advert service" };
    // 204 is checked before the 200 test, so an empty answer is reported as no fill rather than as
    // a failure.
    if (reply->status == 204)
        return AdvertError { AdvertError::Code::NoFill, "no advert" };
    if (reply->status != 200)
        return AdvertError { AdvertError::Code::ServiceFailed, "the advert service answered " + std::to_string(reply->status) };
    Advert advert;
    advert.picture = ui::Image::imageWithData(reply->body);
    advert.clickAddress = http::headerValue(reply->headers, kClickHeader).value_or("");
    // Both checks must pass. A missing "Advert-Click" header becomes an empty string, which fails
    // the web address test.
    if (!advert.picture)
        return AdvertError { AdvertError::Code::ServiceFailed, "the advert's picture is not an image" };
    if (!isWebAddress(advert.clickAddress))
        return AdvertError { AdvertError::Code::ServiceFailed, "the advert has no web address to open" };
    return advert;
}

} // namespace

std::string AdvertRequest::addressFor(const AdvertQuery& query)
{
    const std::string base = AdvertSettings::serviceAddress();
    // A size under one point is refused here, even 0.6, which would otherwise round to "1".
    if (base.empty() || query.format.empty() || query.ids.empty() || query.size.width < 1 || query.size.height < 1)
        return {};
    std::string address = base + "/" + ns::stringByAddingPercentEscapesForComponent(query.format);
    for (const auto& [name, value] : query.ids) {
        // A single empty id value spoils the whole address, so start reports it as an invalid
        // request.
        if (value.empty())
            return {};
        appendParameter(address, name, value);
    }
    appendParameter(address, "width", sizeText(query.size.width));
    appendParameter(address, "height", sizeText(query.size.height));
    const AdvertTargeting& targeting = query.targeting;
    // The gender goes out as its enum number: Unknown is "0", Male "1", Female "2".
    if (targeting.gender)
        appendParameter(address, "gender", std::to_string(static_cast<int>(*targeting.gender)));
    if (targeting.postalCode)
        appendParameter(address, "postalCode", *targeting.postalCode);
    if (targeting.dateOfBirth)
        appendParameter(address, "dateOfBirth", *targeting.dateOfBirth);
    // The keywords are joined first and then escaped as one value, so the service receives a
    // single "keywords" parameter.
    if (!targeting.keywords.empty())
        appendParameter(address, "keywords", ns::join(targeting.keywords, ","));
    if (targeting.phoneNumber)
        appendParameter(address, "phoneNumber", *targeting.phoneNumber);
    if (targeting.location)
        appendParameter(address, "location", *targeting.location);
    return address;
}

ns::Ref<AdvertRequest> AdvertRequest::start(const AdvertQuery& query, Completion completion)
{
    auto request = ns::alloc<AdvertRequest>();
    request->m_completion = std::move(completion);
    ns::Weak<AdvertRequest> weak = request;
    // Failures are reported through the main loop, like a fetch reply, so the caller's completion
    // always runs after start has returned.
    auto finishLater = [weak](AdvertError error) {
        ns::RunLoop::main()->post([weak, error] {
            if (auto strong = weak.lock())
                strong->finish(error);
        });
    };
    const std::string address = addressFor(query);
    // An empty address stands for every query the service cannot take: a missing id, size, format
    // or service address.
    if (address.empty()) {
        finishLater({ AdvertError::Code::InvalidRequest, "the advert ask lacks an id, a size or the service address" });
        return request;
    }
    if (device::Network::kind() == device::NetworkKind::None) {
        finishLater({ AdvertError::Code::NetworkFailed, "no network" });
        return request;
    }
    request->m_fetch = HTTPFetch::start(address, {}, kMaxPictureBytes, kTimeoutSeconds,
        [weak](std::optional<HTTPFetch::Reply> reply) {
            if (auto strong = weak.lock())
                strong->finish(readReply(reply));
        });
    // HTTPFetch::start returns null when its connection cannot be made. That case is reported the
    // same way as a failed network.
    if (!request->m_fetch)
        finishLater({ AdvertError::Code::NetworkFailed, "the advert ask could not start" });
    return request;
}

void AdvertRequest::cancel()
{
    // The completion is cleared before the fetch is cancelled, so a reply already posted finds
    // nothing to call.
    m_completion = nullptr;
    if (m_fetch)
        m_fetch->cancel();
    m_fetch = nullptr;
}

void AdvertRequest::finish(Result result)
{
    // The completion is moved out and the member cleared before the call, so a completion that
    // re-enters this request cannot run twice.
    m_fetch = nullptr;
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        completion(std::move(result));
}

} // namespace sdk
