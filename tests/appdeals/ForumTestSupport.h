#pragma once
// The two kinds of client the forum tests play: the object waiting for a ForumRequestHandler result, which
// behaves as the app's callers do, with a witness that sees every change of a result; and a main-thread
// owner of ForumRequests on the plain request queue, which records each end it hears.

#include "foundation/KeyValueObserver.h"
#include "foundation/Object.h"
#include "services/ForumRequest.h"
#include "services/ForumRequestHandler.h"
#include "services/RequestEnds.h"

#include <functional>
#include <string>
#include <vector>

namespace forum_tests {

// Observes the result key with the "new value" option and its class name as context, records itself as
// the waiting object and runs the operation; on the result it checks context and key, keeps the text, stops
// observing and clears itself.
class ForumWaiter : public ns::Object, public ns::KeyValueObserver {
public:
    void wait(const ns::Ref<ForumRequestHandler>& handler, const std::string& key,
        const std::function<void(ForumRequestHandler&)>& operation)
    {
        m_key = key;
        handler->addObserver(self(), key, ns::KeyValueObservingOptions::New, className());
        handler->setOriginalDelegate(self());
        operation(*handler);
    }

    void observeValueForKeyPath(const std::string& keyPath, const ns::Ref<ns::Object>& object, const ns::Value& change,
        const std::string& context) override
    {
        if (context != className() || keyPath != m_key)
            return;
        results.push_back(change[ns::kKeyValueChangeNewKey].asText());
        if (auto handler = std::dynamic_pointer_cast<ForumRequestHandler>(object)) {
            handler->removeObserver(this, m_key);
            handler->setOriginalDelegate(nullptr);
        }
    }

    std::vector<std::string> results;

private:
    std::string m_key;
};

// Records every value an observed key is set to; it never stops observing.
class ForumWitness : public ns::Object, public ns::KeyValueObserver {
public:
    void observeValueForKeyPath(
        const std::string&, const ns::Ref<ns::Object>&, const ns::Value& change, const std::string&) override
    {
        values.push_back(change[ns::kKeyValueChangeNewKey].asText());
    }

    std::vector<std::string> values;
};

// Sends forum requests through the plain request queue and records their ends on the main thread.
class ForumClient : public ns::Object {
public:
    struct End {
        ns::Ref<ForumRequest> request;
        bool finished;
    };

    void send(const ns::Ref<ForumRequest>& request)
    {
        sendWatchingEnds(self<ForumClient>(), request, &ForumClient::onFinished, &ForumClient::onFailed);
    }
    void onFinished(const ns::Ref<ForumRequest>& request) { ends.push_back({ request, true }); }
    void onFailed(const ns::Ref<ForumRequest>& request) { ends.push_back({ request, false }); }

    std::vector<End> ends;
};

} // namespace forum_tests
