#pragma once
// Delegates that write down what they hear, for the framework tests. Each event is one text: "start",
// "finish", "fail: <error>", "cancel" (requests) and "model start" ... "model change" (models).

#include "framework/Model.h"
#include "framework/ModelDelegate.h"
#include "framework/URLRequest.h"
#include "framework/URLRequestDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace framework_tests {

class RecordingRequestDelegate : public ns::Object, public fw::URLRequestDelegate {
public:
    // Shared with the test, so that what was heard stays readable after the delegate is gone.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();

    void requestDidStartLoad(const ns::Ref<fw::URLRequest>&) override { events->push_back("start"); }
    void requestDidFinishLoad(const ns::Ref<fw::URLRequest>&) override { events->push_back("finish"); }
    void didFailLoadWithError(const ns::Ref<fw::URLRequest>&, const std::string& error) override
    {
        events->push_back("fail: " + error);
    }
    void requestDidCancelLoad(const ns::Ref<fw::URLRequest>&) override { events->push_back("cancel"); }

    // The request ended one way or another.
    bool ended() const
    {
        return !events->empty() && events->back() != "start";
    }
};

class RecordingModelDelegate : public ns::Object, public fw::ModelDelegate {
public:
    std::vector<std::string> events;

    void modelDidStartLoad(const ns::Ref<fw::Model>&) override { events.push_back("model start"); }
    void modelDidFinishLoad(const ns::Ref<fw::Model>&) override { events.push_back("model finish"); }
    void didFailLoadWithError(const ns::Ref<fw::Model>&, const std::string& error) override
    {
        events.push_back("model fail: " + error);
    }
    void modelDidCancelLoad(const ns::Ref<fw::Model>&) override { events.push_back("model cancel"); }
    void modelDidChange(const ns::Ref<fw::Model>&) override { events.push_back("model change"); }

    bool ended() const { return !events.empty() && events.back() != "model start"; }
};

} // namespace framework_tests
