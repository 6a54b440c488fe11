/*
 * Serves the install manifest as an XML property list whose shape setAnswer() chooses: a normal
 * manifest with one item, or one of four broken forms. setAnswer() and reply() share the answer
 * and the version under m_lock. reply() copies both under the lock and builds the body outside it.
 * The request's host goes into the asset URL, so the URL points back at the server that was asked.
 */
#include "localservices/InstallManifestService.h"

#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <utility>

namespace localservices {

namespace {

constexpr const char* kPlistType = "application/xml";

std::string plistText(const ns::Value& value)
{
    const auto bytes = ns::PropertyList::write(value, ns::PropertyList::Format::Xml);
    // A failed write gives an empty body, not an error reply.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

ns::Value manifestItem(const std::string& host, const std::string& version)
{
    ns::Dictionary asset { { "kind", ns::Value("software-package") },
        { "url", ns::Value("http://" + host + "/files/sample/4096.bin") } };
    ns::Dictionary metadata { { "bundle-identifier", ns::Value("com.zelvano.appinstaller") },
        { "bundle-version", ns::Value(version) }, { "kind", ns::Value("software") },
        { "title", ns::Value("星澜助手") } };
    return ns::Value(ns::Dictionary { { "assets", ns::Value(ns::Array { ns::Value(std::move(asset)) }) },
        { "metadata", ns::Value(std::move(metadata)) } });
}

ns::Value manifest(ns::Array items)
{
    return ns::Value(ns::Dictionary { { "items", ns::Value(std::move(items)) } });
}

} // namespace

void InstallManifestService::addRoutes(Router& router) const
{
    router.addExact("GET", kPath, [this](const ServiceRequest& request) { return reply(request.host()); });
}

ServiceResponse InstallManifestService::reply(const std::string& host) const
{
    Answer answer;
    std::string version;
    {
        // Both values are copied together, so a setAnswer() running at the same time affects whole
        // replies only, never half of one.
        std::lock_guard guard(m_lock);
        answer = m_answer;
        version = m_version;
    }
    switch (answer) {
    case Answer::EmptyBody:
        return ServiceResponse::content(kPlistType, "");
    case Answer::HTMLPage:
        return ServiceResponse::content("text/html; charset=utf-8",
            "<html><head><title>503</title></head><body><h1>Service unavailable</h1></body></html>");
    case Answer::ArrayRoot:
        // ArrayRoot puts the item in a top-level array instead of a dictionary under "items".
        return ServiceResponse::content(kPlistType, plistText(ns::Value(ns::Array { manifestItem(host, version) })));
    case Answer::EmptyItems:
        // An "items" key holding an empty array.
        return ServiceResponse::content(kPlistType, plistText(manifest({})));
    case Answer::Manifest:
        break;
    }
    // Answer::Manifest leaves the switch and reaches here.
    return ServiceResponse::content(kPlistType, plistText(manifest({ manifestItem(host, version) })));
}

void InstallManifestService::setAnswer(Answer answer, std::string version)
{
    std::lock_guard guard(m_lock);
    m_answer = answer;
    m_version = std::move(version);
}

} // namespace localservices
