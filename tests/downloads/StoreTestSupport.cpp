/*
 * Builds store-shaped ns::Value trees and reads results for the store tests. wrappedList wraps an
 * array under "_items", and the variant, version and app builders nest such lists into the layout
 * the store replies use. summary turns a parsed AppUpdateInfo into a one-line "id version kind
 * url" string for comparison. StoreWaiter starts a content request and keeps what arrives under
 * its result key, while StoreWitness keeps every observed change.
 */
#include "StoreTestSupport.h"

#include "core/ContentServiceRequest.h"
#include "foundation/MessagePack.h"
#include "models/AppUpdateInfo.h"

namespace store_tests {

ns::Value wrappedList(ns::Array items)
{
    ns::Value list;
    list.set("_items", ns::Value(std::move(items)));
    return list;
}

ns::Data packed(const ns::Value& value) { return ns::MessagePack::encode(value); }

ns::Data bytesOf(const std::string& text) { return ns::Data(text.begin(), text.end()); }

namespace {

// Both variant kinds share this layout and differ only in the names of their URL key and their
// second key.
ns::Value variantMap(
    const char* urlKey, const std::string& url, const char* otherKey, const std::string& other, std::int64_t totalBytes)
{
    ns::Value variant;
    variant.set(urlKey, url);
    variant.set(otherKey, other);
    variant.set("TotalByte", totalBytes);
    return variant;
}

} // namespace

ns::Value ipaVariant(const std::string& url, const std::string& sha, std::int64_t totalBytes)
{
    return variantMap("Url", url, "Sha", sha, totalBytes);
}

ns::Value fastVariant(const std::string& url, const std::string& title, std::int64_t totalBytes)
{
    return variantMap("FastUrl", url, "Title", title, totalBytes);
}

ns::Value storeVersion(
    const std::string& number, ns::Array ipaVariants, ns::Array fastVariants, const std::string& size)
{
    ns::Value version;
    version.set("VersionNum", number);
    version.set("Desp", "notes of " + number);
    version.set("IconUrl", "http://127.0.0.1/icon/" + number + ".png");
    version.set("Size", size);
    version.set("UpdateDate", "2013-09-01");
    // An empty variant list leaves the key out entirely, rather than storing an empty wrapped
    // list.
    if (!ipaVariants.empty())
        version.set("IpaUrl", wrappedList(std::move(ipaVariants)));
    if (!fastVariants.empty())
        version.set("FastUrl", wrappedList(std::move(fastVariants)));
    return version;
}

ns::Value storeApp(const ns::Value& appId, ns::Array versions)
{
    ns::Value app;
    // A null id leaves "AppId" unset, but its description still goes into the name, bundle, link
    // and agent texts.
    if (!appId.isNull())
        app.set("AppId", appId);
    const std::string id = appId.description();
    app.set("Name", "App" + id);
    app.set("BundleName", "com.test.app" + id);
    app.set("RLink", "http://127.0.0.1/rlink/" + id);
    app.set("HttpAgent", "Agent/" + id);
    app.set("AllVersion", wrappedList(std::move(versions)));
    return app;
}

std::string summary(const AppUpdateInfo& record)
{
    // isCDN picks the "ipa" label, and anything else prints as "fast".
    return std::to_string(record.appId) + " " + record.version + " " + (record.isCDN ? "ipa" : "fast") + " "
        + record.downloadUrl;
}

std::vector<std::string> summaries(const std::vector<ns::Ref<AppUpdateInfo>>& records)
{
    std::vector<std::string> lines;
    for (const auto& record : records)
        lines.push_back(summary(*record));
    return lines;
}

void StoreWaiter::wait(
    const std::shared_ptr<ContentServiceRequest>& request, const std::string& resultKey, const std::string& postData)
{
    m_resultKey = resultKey;
    // The delegate and the observer are registered before the request starts, so a result that
    // arrives at once is not missed.
    request->setOriginalDelegate(self());
    request->addObserver(self(), resultKey, ns::KeyValueObservingOptions::New, className());
    request->setPostData(postData);
    request->startContentRequest();
}

void StoreWaiter::observeValueForKeyPath(
    const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change, const std::string& context)
{
    // Ignores notifications registered by other observers and changes to other keys.
    if (context != className() || keyPath != m_resultKey)
        return;
    results.push_back(change[ns::kKeyValueChangeNewKey]);
    // After the first result it detaches from the request, so later changes are not recorded and
    // the request no longer points back at the waiter.
    if (auto request = std::dynamic_pointer_cast<ContentServiceRequest>(object)) {
        request->removeObserver(this, m_resultKey);
        request->setOriginalDelegate(nullptr);
    }
}

void StoreWitness::observeValueForKeyPath(
    const std::string&, const ns::Ref<ns::Object>&, const ns::Value& change, const std::string&)
{
    // Keeps the new value of every notification, whatever its key or context.
    values.push_back(change[ns::kKeyValueChangeNewKey]);
}

} // namespace store_tests
