/*
 * Builds the XML replies of the index's select route and runs a fixture around a loopback test
 * server. indexField and fullDocument compose one document's fields, and indexReply wraps
 * documents in a response with a header and a numFound count. The constructor points the
 * ServicesBase setting at the server and makes the select route serve a 40-document reply. The
 * current reply is kept under m_mutex, so answerWith can swap it from the test thread while server
 * workers copy it. holdRepliesThenAnswer installs a streamed reply that waits on m_released, which
 * releaseHeldReplies or the destructor sets; selectTargets and lastSelectAddress read the server's
 * request log.
 */
#include "IndexServiceFixture.h"

#include "device/Settings.h"
#include "foundation/SharedInstance.h"

namespace catalogue_tests {

// The name and text are inserted unescaped, so a caller that needs "&" or "<" inside the text has
// to pass it already escaped.
std::string indexField(const std::string& group, const std::string& name, const std::string& text)
{
    return "<" + group + " name=\"" + name + "\">" + text + "</" + group + ">";
}

// n varies the name, key, pinyin, photo paths, introduction, idx and itemId; for n = 3 the key is
// "doc-3", idx is "3" and itemId is 50003. Documents given the same series share one "id" value.
std::string fullDocument(int n, const std::string& series)
{
    const std::string s = std::to_string(n);
    return indexField("str", "assetName", "剧集" + s) + indexField("str", "key", "doc-" + s)
        + indexField("str", "personnel1", "演员甲/演员乙") + indexField("str", "personnel2", "导演丙")
        + indexField("str", "origin", "大陆") + indexField("str", "pinyin", "juji" + s)
        + indexField("str", "oplusPhoto", "/icon/" + s + ".png") + indexField("str", "smallPhoto", "/photo/" + s + ".png")
        + indexField("str", "lastmodifytime", "2013-05-01 12:00:00") + indexField("str", "introduction", "简介" + s)
        + indexField("str", "category", "剧情,爱情") + indexField("int", "idx", s) + indexField("int", "assetType", "11")
        + indexField("int", "hd", "1") + indexField("int", "year", "2010") + indexField("long", "id", series)
        + indexField("long", "itemId", std::to_string(50000 + n)) + indexField("long", "clickTotal", "77")
        + indexField("double", "vote", "8.1");
}

// numFound is the number of documents given, and start is fixed at 0 whichever page the request
// asked for.
std::string indexReply(const std::vector<std::string>& documents)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n"
                      "<lst name=\"responseHeader\"><int name=\"status\">0</int><int name=\"QTime\">1</int></lst>\n"
                      "<result name=\"response\" numFound=\""
        + std::to_string(documents.size()) + "\" start=\"0\">\n";
    for (const std::string& document : documents)
        xml += "<doc>" + document + "</doc>\n";
    return xml + "</result>\n</response>\n";
}

// Numbers run from first to first + count - 1, so indexReply(40, 40) holds "doc-40" to "doc-79"; a
// count of 0 or less gives numFound 0.
std::string indexReply(int count, int first)
{
    std::vector<std::string> documents;
    for (int n = first; n < first + count; ++n)
        documents.push_back(fullDocument(n));
    return indexReply(documents);
}

// The setting is pointed at the server before any model reads it. The default reply is stored
// before the route is registered, so even the first request finds one.
IndexServiceFixture::IndexServiceFixture()
{
    device::Settings::shared().setValue("ServicesBase", m_server.url(""));
    answerWith(indexReply(40));
    // The handler returns a copy of m_reply taken under the lock, because a test may replace the
    // reply while a worker is serving.
    m_server.get(kSelectPath, [this](const testing_support::HTTPTestServer::Request&) {
        std::lock_guard lock(m_mutex);
        return m_reply;
    });
}

// The body runs before any member is destroyed. Setting m_released lets a held reply finish, and
// the reset then runs while the server still answers; m_server, declared last, is the first member
// destroyed.
IndexServiceFixture::~IndexServiceFixture()
{
    m_released = true;
    // The requests end before the server does.
    ns::resetSharedInstancesForTesting();
}

// Only the body and the XML content type are set; every other reply field keeps its default.
void IndexServiceFixture::answerWith(std::string body)
{
    testing_support::HTTPTestServer::Reply reply;
    reply.body = std::move(body);
    reply.contentType = "text/xml; charset=UTF-8";
    answerWith(std::move(reply));
}

void IndexServiceFixture::answerWith(testing_support::HTTPTestServer::Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_reply = std::move(reply);
}

// m_released is cleared before the streamed reply is stored, so a request served by it waits until
// the next release.
void IndexServiceFixture::holdRepliesThenAnswer(std::string body, std::string head)
{
    m_released = false;
    testing_support::HTTPTestServer::Reply reply;
    reply.contentType = "text/xml; charset=UTF-8";
    // The body and head are moved into the callback, so every request served by this reply writes
    // the same head and body.
    reply.stream = [this, body = std::move(body), head = std::move(head)](testing_support::HTTPTestServer::StreamSink& sink) {
        if (!head.empty())
            sink.write(head);
        // The body follows only when holdWhile returns true; going by the header, the hold ends on
        // release or when the client goes away.
        if (m_server.holdWhile(sink, [this] { return !m_released; }))
            sink.write(body);
    };
    answerWith(std::move(reply));
}

// Keeps only select requests, in arrival order with duplicates; each target is the path with its
// query.
std::vector<std::string> IndexServiceFixture::selectTargets() const
{
    std::vector<std::string> targets;
    for (const auto& request : m_server.requests()) {
        if (request.path == kSelectPath)
            targets.push_back(request.target);
    }
    return targets;
}

std::string IndexServiceFixture::lastSelectAddress() const
{
    const auto targets = selectTargets();
    // An empty string when no select request has arrived; otherwise the last target is joined to
    // the server's base address.
    return targets.empty() ? std::string() : m_server.url(targets.back());
}

bool IndexServiceFixture::spinUntilEnded(const ModelRecorder& recorder, int count)
{
    // ended() counts finished, failed and cancelled loads alike, so a failed load also satisfies
    // this wait.
    return spinUntil([&] { return recorder.ended() >= count; }, std::to_string(count) + " ended loads");
}

IndexServiceFixture::EveryModel IndexServiceFixture::loadEveryModelInTurn()
{
    EveryModel models;
    models.catalogue = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("arts");
    models.set = ns::alloc<PlayerSetObjectModel>()->initWithCategoryQuery("9000");
    models.search = ns::alloc<PlayerSearchObjectModel>()->init();
    // The recorders are attached before any load starts, so each one hears its model's start.
    models.recorders = { recorderFor(models.catalogue), recorderFor(models.set), recorderFor(models.search) };
    // One after the other: the test server's library is not built for the thread checker, which then
    // reports its workers serving at once.
    models.catalogue->load(fw::kURLRequestCachePolicyDefault, false);
    // Each wait needs one ended load from the current model before the next one starts; a failed
    // wait is only an EXPECT, so the remaining models still load.
    EXPECT_TRUE(spinUntilEnded(*models.recorders[0], 1));
    models.set->load(fw::kURLRequestCachePolicyDefault, false);
    EXPECT_TRUE(spinUntilEnded(*models.recorders[1], 1));
    models.search->searchQuery("剧集");
    EXPECT_TRUE(spinUntilEnded(*models.recorders[2], 1));
    return models;
}

} // namespace catalogue_tests
