#pragma once
// A fixture for the index request models: a loopback server standing in for the video index (its select
// route answers what the test sets, and every address it receives is kept), and the settings pointed at
// it, in a fresh process state (MainLoopFixture) that is reset again before the server stops.

#include "support/HTTPTestServer.h"
#include "support/MainLoopFixture.h"

#include "catalogue/PlayerObjectModel.h"
#include "catalogue/PlayerSearchObjectModel.h"
#include "catalogue/PlayerSetObjectModel.h"
#include "foundation/Object.h"
#include "framework/ModelDelegate.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace catalogue_tests {

// What a model told its delegates.
class ModelRecorder : public ns::Object, public fw::ModelDelegate {
public:
    void modelDidStartLoad(const ns::Ref<fw::Model>&) override { ++started; }
    void modelDidFinishLoad(const ns::Ref<fw::Model>&) override { ++finished; }
    void didFailLoadWithError(const ns::Ref<fw::Model>&, const std::string& error) override
    {
        ++failed;
        lastError = error;
    }
    void modelDidCancelLoad(const ns::Ref<fw::Model>&) override { ++cancelled; }

    // Loads that came to an end, whichever way.
    int ended() const { return finished + failed + cancelled; }

    int started = 0;
    int finished = 0;
    int failed = 0;
    int cancelled = 0;
    std::string lastError;
};

// One field element of an index document.
std::string indexField(const std::string& group, const std::string& name, const std::string& text);
// A document with all 19 fields, numbered n; its key is "doc-<n>" and its series id "<series>".
std::string fullDocument(int n, const std::string& series = "9000");
// An index reply whose result holds the given documents (each the inside of one "doc" element).
std::string indexReply(const std::vector<std::string>& documents);
// An index reply of `count` full documents numbered from `first`.
std::string indexReply(int count, int first = 0);

class IndexServiceFixture : public testing_support::MainLoopFixture {
protected:
    static constexpr const char* kSelectPath = "/solragent/spiderSchemaIndex/select/";

    IndexServiceFixture();
    ~IndexServiceFixture() override;

    testing_support::HTTPTestServer& server() { return m_server; }

    // The select route answers 200 with this index reply from now on.
    void answerWith(std::string body);
    // The select route answers with the reply from now on.
    void answerWith(testing_support::HTTPTestServer::Reply reply);
    // The select route sends the head of its reply, holds it open until releaseHeldReplies() (or the
    // client goes away), then sends the body.
    void holdRepliesThenAnswer(std::string body, std::string head = "");
    void releaseHeldReplies() { m_released = true; }

    // The path and query of every select request received, in order.
    std::vector<std::string> selectTargets() const;
    std::size_t selectHits() const { return m_server.requestCount(kSelectPath); }
    // The whole address of the last select request, as the URL cache keys it.
    std::string lastSelectAddress() const;

    // A recorder that is a delegate of the model.
    template <class M>
    ns::Ref<ModelRecorder> recorderFor(const ns::Ref<M>& model)
    {
        auto recorder = ns::alloc<ModelRecorder>();
        model->addDelegate(recorder);
        m_recorders.push_back(recorder);
        return recorder;
    }

    // Spins until the recorder has heard `count` ends of loads.
    bool spinUntilEnded(const ModelRecorder& recorder, int count);

    // One of each index model ("arts" for the catalogue, series "9000", a search for "剧集") with its
    // recorder, each first page loaded in turn and ended.
    struct EveryModel {
        ns::Ref<PlayerObjectModel> catalogue;
        ns::Ref<PlayerSetObjectModel> set;
        ns::Ref<PlayerSearchObjectModel> search;
        std::vector<ns::Ref<ModelRecorder>> recorders;
    };
    EveryModel loadEveryModelInTurn();

private:
    mutable std::mutex m_mutex;
    testing_support::HTTPTestServer::Reply m_reply; // guarded by m_mutex
    std::atomic<bool> m_released { false };
    std::vector<ns::Ref<ModelRecorder>> m_recorders;
    // Last, so that it stops (and no handler runs any more) before the members its handlers read go.
    testing_support::HTTPTestServer m_server;
};

} // namespace catalogue_tests
