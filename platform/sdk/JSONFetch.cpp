/*
 * Wraps HTTPFetch for JSON: it starts a GET with a kMaxBytes cap and a 20-second time-out, and
 * turns the reply into a parsed value. The completion gets a value only for a whole status-200
 * reply whose body parses to a non-null value. Any other outcome gets nothing.
 */
#include "sdk/JSONFetch.h"

#include "foundation/JSON.h"
#include "sdk/HTTPFetch.h"

#include <span>

namespace sdk {

namespace {
constexpr double kJSONFetchTimeoutSeconds = 20;
}

ns::Ref<JSONFetch> JSONFetch::start(const std::string& url, const http::Headers& headers, Completion completion)
{
    auto fetch = ns::alloc<JSONFetch>();
    fetch->m_fetch = HTTPFetch::start(url, headers, kMaxBytes, kJSONFetchTimeoutSeconds,
        [completion = std::move(completion)](std::optional<HTTPFetch::Reply> reply) {
            // A status other than 200, such as 404, counts as a failure even when a body came with
            // it.
            if (!reply || reply->status != 200) {
                completion(std::nullopt);
                return;
            }
            ns::Value value = ns::JSON::parse(std::span<const std::uint8_t>(reply->body.data(), reply->body.size()));
            // A null parse result goes to the completion as nothing, the same as a transport
            // failure.
            completion(value.isNull() ? std::nullopt : std::optional(std::move(value)));
        });
    // HTTPFetch::start answers null for an empty address without calling the completion. The
    // wrapper is then dropped, and the caller's completion never runs.
    if (!fetch->m_fetch)
        return nullptr;
    return fetch;
}

void JSONFetch::cancel()
{
    if (m_fetch)
        m_fetch->cancel();
    // cancel() is called before the reference is dropped, so the completion can no longer run. A
    // second call finds m_fetch null and does nothing.
    m_fetch = nullptr;
}

} // namespace sdk
