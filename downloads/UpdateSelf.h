#pragma once
// Whether the installer has a newer version: fetches its install manifest (the setting
// kInstallManifestAddressKey, a property list whose first "items" element has "metadata" with
// "bundle-version") and compares that version with the bundle's own "CFBundleVersion" (compareVersions).
// Nothing of the manifest is run or installed here; the checker only answers.
//
// The answer is the key-value observable property "toUpdate": 0 until the reply, then 1 when the manifest
// offers a newer version, 2 otherwise: the same or an older version, a manifest with no item, a reply that is
// not a property-list dictionary, or a failed request.
//
// A checker keeps itself alive from startCheck until its answer; destroying it earlier (a reset) cancels the
// request without an answer.
//
// Main thread.

#include "foundation/KeyValueObservable.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "http/RequestDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace http {
class Request;
}

class UpdateSelf : public ns::Object, public ns::KeyValueObservable, public http::RequestDelegate {
public:
    static constexpr const char* kToUpdateKey = "toUpdate";
    static constexpr const char* kInstallManifestAddressKey = "InstallManifestAddress";

    enum Answer { AnswerUnknown = 0, AnswerNewer = 1, AnswerNotNewer = 2 };

    ~UpdateSelf() override;
    // toUpdate 0.
    ns::Ref<UpdateSelf> init();

    // GETs the manifest; a check already running is left to finish.
    void startCheck();
    int toUpdate() const;

    // The manifest's version, when the reply offers one (pure; any thread).
    static std::optional<std::string> offeredVersion(const ns::Data& reply);

    void requestDone(const std::shared_ptr<http::Request>& request);
    void requestWentWrong(const std::shared_ptr<http::Request>& request);

private:
    // Publishes the answer and drops the hold kept while the request ran.
    void answer(Answer answer);

    std::shared_ptr<http::Request> m_verRequest;
    ns::Ref<UpdateSelf> m_selfHold;
};
