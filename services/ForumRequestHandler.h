#pragma once
// The forum service's four calls that a waiting object runs on the cache manager's shared queue: a
// device's forum user (operation 1), an app's rating (2), a user's rating of an app submitted (5) and
// read back (8), each posted to forumServiceURL() with "?random=<number>" appended. The reply is published
// in the key-value observable property of the operation: "userIDResult", "appRateResult",
// "commitAppRateResult" or "userRateResult" (all empty texts at creation).
//
// Use (main thread):
//   auto handler = ns::alloc<ForumRequestHandler>()->init();
//   handler->addObserver(self, ForumRequestHandler::kUserIDResultKey, ns::KeyValueObservingOptions::New, className());
//   handler->setOriginalDelegate(self);
//   handler->getUserID(machineID);
// On the change the waiting object checks context and key path, takes the text, stops observing and calls
// setOriginalDelegate(nullptr). For operation 1 the text is "<user id> <user name>".
//
// Exactly one result per started operation while the waiting object lives: the reply body as text (empty
// when it is not valid UTF-8) for a 2xx reply; "error" followed by a new identifier (a distinct value each
// time) when the request failed, could not be made, or the reply's status was not 2xx. A waiting object
// that is gone (it is held weakly) hears nothing. The handler keeps itself alive from the start of its
// operation until the reply or failure has been handled, so the waiting object may let go of it at once.
// One operation per handler: a second one started before the first has ended is not supported.
//
// Main thread.

#include "foundation/KeyValueObservable.h"
#include "foundation/Object.h"
#include "http/RequestDelegate.h"
#include "services/ForumServiceForms.h"

#include <cstdint>
#include <memory>
#include <string>

class ContentServiceRequest;

namespace http {
class Request;
}

class ForumRequestHandler : public ns::Object, public ns::KeyValueObservable, public http::RequestDelegate {
public:
    static constexpr const char* kUserIDResultKey = "userIDResult";
    static constexpr const char* kAppRateResultKey = "appRateResult";
    static constexpr const char* kCommitAppRateResultKey = "commitAppRateResult";
    static constexpr const char* kUserRateResultKey = "userRateResult";

    ForumRequestHandler() = default;
    // Cancels a request still in flight, which then calls nothing.
    ~ForumRequestHandler() override;

    // The four results empty.
    ns::Ref<ForumRequestHandler> init();

    // Records the waiting object without owning it; null clears it.
    void setOriginalDelegate(const ns::Ref<ns::Object>& delegate) { m_originalDelegate = delegate; }
    ns::Ref<ns::Object> originalDelegate() const { return m_originalDelegate.lock(); }

    void getUserID(const std::string& machineID);
    void getAppRate(std::int64_t appID);
    void commitAppRate(std::int64_t appID, std::int64_t userID, std::int64_t rate);
    void getUserRate(std::int64_t appID, std::int64_t userID);

    // Posts the form of the current operation to the forum service on the shared queue.
    void startForumRequest(const std::string& form);
    // The queue's finish and failure callbacks.
    void requestDone(const std::shared_ptr<http::Request>& request);
    void requestWentWrong(const std::shared_ptr<http::Request>& request);

    // A new universally unique identifier in its text form.
    static std::string generateUuidString();

    std::string userIDResult() const { return valueForKey(kUserIDResultKey).asText(); }
    std::string appRateResult() const { return valueForKey(kAppRateResultKey).asText(); }
    std::string commitAppRateResult() const { return valueForKey(kCommitAppRateResultKey).asText(); }
    std::string userRateResult() const { return valueForKey(kUserRateResultKey).asText(); }
    ForumOperation currentOpration() const { return m_currentOpration; }

private:
    void run(ForumOperation operation, const std::string& form);
    // Sets the current operation's result for a waiting object that lives, then lets go of the request and
    // of the handler's hold on itself.
    void finish(const std::string& result);
    void fail();

    ns::Weak<ns::Object> m_originalDelegate;
    ForumOperation m_currentOpration = ForumOperation::None;
    std::shared_ptr<ContentServiceRequest> m_forumRequest; // the request in flight
    ns::Ref<ForumRequestHandler> m_selfHold; // from the start of an operation until it is handled
};
