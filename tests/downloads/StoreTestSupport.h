#pragma once
// Helpers for the store-call tests: builders of store replies (MessagePack maps whose lists sit under
// "_items"), a one-line summary of a download record, and the two kinds of observer a store call meets:
// the waiting object, which behaves as the app's callers do, and a witness that counts every change.

#include "foundation/KeyValueObserver.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

class AppUpdateInfo;
class ContentServiceRequest;

namespace store_tests {

// {"_items": items}
ns::Value wrappedList(ns::Array items);
ns::Data packed(const ns::Value& value);
ns::Data bytesOf(const std::string& text);

ns::Value ipaVariant(const std::string& url, const std::string& sha = "da39a3ee5e6b4b0d3255bfef95601890afd80709",
    std::int64_t totalBytes = 1000);
ns::Value fastVariant(const std::string& url, const std::string& title = "file.ipa", std::int64_t totalBytes = 2000);
// A version map; its IpaUrl and FastUrl lists are left out when empty.
ns::Value storeVersion(
    const std::string& number, ns::Array ipaVariants, ns::Array fastVariants, const std::string& size = "1.5M");
// An app map with the given "AppId" (any value; a null leaves the key out), Name "App<id>", BundleName
// "com.test.app<id>", and "AllVersion" wrapping the versions.
ns::Value storeApp(const ns::Value& appId, ns::Array versions);

// "<appId> <version> <ipa|fast> <downloadUrl>"
std::string summary(const AppUpdateInfo& record);
std::vector<std::string> summaries(const std::vector<ns::Ref<AppUpdateInfo>>& records);

// The object waiting for a store call, following the app's callers: it records itself as the waiting
// object, observes the result key with the "new value" option and its class name as context, sets the
// parameter and starts; on the result it checks context and key, keeps the value, stops observing and
// clears itself.
class StoreWaiter : public ns::Object, public ns::KeyValueObserver {
public:
    void wait(const std::shared_ptr<ContentServiceRequest>& request, const std::string& resultKey,
        const std::string& postData);
    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change,
        const std::string& context) override;

    std::vector<ns::Value> results;

private:
    std::string m_resultKey;
};

// Records every value the observed key is set to (it never stops observing).
class StoreWitness : public ns::Object, public ns::KeyValueObserver {
public:
    void observeValueForKeyPath(
        const std::string&, const ns::Ref<ns::Object>&, const ns::Value& change, const std::string&) override;

    std::vector<ns::Value> values;
};

} // namespace store_tests
