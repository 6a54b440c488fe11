// The movie reader on its own thread: its reports come in order (opened, delivered as the clock allows,
// finished last and once), and a network that stalls before or in the middle of the movie fails it after
// its time limit instead of holding it for ever.

#include "MoviePlayerFixture.h"

#include "media/MovieFrameStore.h"
#include "media/MovieReader.h"
#include "media/PlaybackClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

using media::MovieReader;
using testing_support::HTTPTestServer;

// What a reader reported, from its thread.
class ReaderReports {
public:
    // Each callback captures this, so the reports must outlive the reader; they run on the
    // reader's thread, hence every write goes through the mutex.
    MovieReader::Events events()
    {
        MovieReader::Events events;
        events.opened = [this](double duration, ui::Size) { add("opened " + std::to_string(duration)); };
        events.delivered = [this](double playable) {
            std::lock_guard guard(m_mutex);
            m_playable = playable;
            // Consecutive deliveries fold into one "delivered" line, so the expected lines do not
            // depend on how many packets arrived between other reports; only the latest playable
            // time is kept.
            if (m_lines.empty() || m_lines.back() != "delivered")
                m_lines.push_back("delivered");
        };
        events.waiting = [this](bool waiting) { add(waiting ? "waiting for data" : "data ahead"); };
        events.finished = [this](MovieReader::End end, double position) {
            add(std::string(end == MovieReader::End::Completed ? "completed at " : "failed at ") + std::to_string(position));
        };
        return events;
    }

    std::vector<std::string> lines() const
    {
        std::lock_guard guard(m_mutex);
        return m_lines;
    }
    double playable() const
    {
        std::lock_guard guard(m_mutex);
        return m_playable;
    }
    // Reads one locked copy of the lines, then checks that the last report is a finish of either
    // kind.
    bool finished() const
    {
        const auto all = lines();
        return !all.empty() && (all.back().starts_with("completed") || all.back().starts_with("failed"));
    }

private:
    void add(std::string line)
    {
        std::lock_guard guard(m_mutex);
        m_lines.push_back(std::move(line));
    }

    mutable std::mutex m_mutex; // guards the members below
    std::vector<std::string> m_lines;
    double m_playable = 0;
};

class MovieReaderTest : public media_testing::MoviePlayerFixture {
protected:
    // Each reader gets its own new frame store; the network time limit defaults to 20 seconds
    // unless a case shortens it.
    std::unique_ptr<MovieReader> makeReader(
        const std::string& address, const std::shared_ptr<media::PlaybackClock>& clock, ReaderReports& reports, double networkTimeLimit = 20)
    {
        return std::make_unique<MovieReader>(address, clock, std::make_shared<media::MovieFrameStore>(), reports.events(), networkTimeLimit);
    }
};

TEST_F(MovieReaderTest, ReportsComeInOrderAndTheReadingFollowsTheClock)
{
    const auto clock = std::make_shared<media::PlaybackClock>();
    ReaderReports reports;
    auto reader = makeReader(clipURL("segment-3.mp4"), clock, reports);
    ASSERT_TRUE(reader->start());
    ASSERT_TRUE(spinUntil([&] { return reports.playable() > 0; }));
    // With the clock standing at 0, one packet of a tenth of a second is handed over, so playable
    // is 0.1.
    EXPECT_EQ(reports.lines(), (std::vector<std::string> { "opened 2.000000", "delivered" }))
        << "the first packet is handed over at position 0 while the clock stands";
    EXPECT_DOUBLE_EQ(reports.playable(), 0.1);

    clock->run();
    // The reader is told the clock now runs, so it reads ahead against the new position.
    reader->clockDidChange();
    advance(1.0);
    ASSERT_TRUE(spinUntil([&] { return reports.playable() > 1.0; }));
    // At position 1.0 the reader is again one packet ahead: 1.0 + 0.1 = 1.1.
    EXPECT_DOUBLE_EQ(reports.playable(), 1.1);
    advance(5);
    ASSERT_TRUE(spinUntil([&] { return reports.finished(); }));
    EXPECT_EQ(reports.lines(), (std::vector<std::string> { "opened 2.000000", "delivered", "completed at 2.000000" }));
    EXPECT_DOUBLE_EQ(reports.playable(), 2.0);
    EXPECT_DOUBLE_EQ(clock->position(), 2.0);
}

TEST_F(MovieReaderTest, ANetworkThatStallsFailsTheReadingAfterItsTimeLimit)
{
    const std::string clip = clipBytes("clip-10s.mp4");
    struct Case {
        std::string what;
        std::size_t bytesSent;
    };
    // Zero bytes stalls before anything opens; half the clip stalls after some packets were
    // delivered.
    const std::vector<Case> cases = { { "before the first byte", 0 }, { "in the middle of the movie", clip.size() / 2 } };
    // Shared by both handlers so each held stream can be let go at once after the loop.
    std::atomic<bool> release { false };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string path = "/stalls-" + std::to_string(test.bytesSent) + ".mp4";
        server.get(path, [&, sent = test.bytesSent](const auto&) {
            HTTPTestServer::Reply reply;
            // The announced length is the whole clip, so the reader expects bytes that never come
            // while holdWhile keeps the connection open.
            reply.streamLength = clip.size();
            reply.stream = [&, sent](HTTPTestServer::StreamSink& sink) {
                sink.write(std::string_view(clip).substr(0, sent));
                server.holdWhile(sink, [&] { return !release.load(); });
            };
            return reply;
        });
        const auto clock = std::make_shared<media::PlaybackClock>();
        clock->run();
        ReaderReports reports;
        // A 0.3 second limit; advancing 20 seconds runs far past it so the stall must end the
        // reading.
        auto reader = makeReader(server.url(path), clock, reports, 0.3);
        ASSERT_TRUE(reader->start());
        advance(20);
        reader->clockDidChange();
        ASSERT_TRUE(spinUntil([&] { return reports.finished(); }, "the stalled reading fails"));
        EXPECT_TRUE(reports.lines().back().starts_with("failed")) << reports.lines().back();
        // The failure comes before the ten-second clip was delivered up to 9 seconds.
        EXPECT_LT(reports.playable(), 9.0);
    }
    release = true;
}

} // namespace
