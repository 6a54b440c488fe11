#include "media/MovieReader.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Thread.h"
#include "foundation/Timer.h"
#include "media/MovieAddress.h"
#include "media/MovieFrameStore.h"
#include "media/MovieInput.h"
#include "media/PlaybackClock.h"
#include "media/ReadingThreads.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <vector>

namespace media {

namespace {

// A packet is due when the clock is this close to its time (timestamps are rounded to ticks).
constexpr double kDueSlack = 1e-6;
// How far the clock may move while a timer is scheduled before the timer is scheduled again.
constexpr double kClockStepSlack = 1e-3;
// Without a frame count to check against, a stream that stops more than this short of its duration broke off.
constexpr double kBreakOffSlack = 0.5;
// How long a read lasts before the position standing at the data's end counts as a wait.
constexpr auto kWaitingRead = std::chrono::duration<double>(MovieReader::kWaitingReadSeconds);

// The media library's own error lines go to the system log (its warnings are left out).
void logMediaLibraryLine(void* context, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_ERROR)
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &prefix);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    ns::log("MovieReader: " + text);
}

std::string errorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

} // namespace

class MovieReader::Work : public std::enable_shared_from_this<MovieReader::Work> {
public:
    Work(std::string address, std::shared_ptr<PlaybackClock> clock, std::shared_ptr<MovieFrameStore> frames, Events events,
        double networkTimeLimitSeconds)
        : m_address(std::move(address))
        , m_clock(std::move(clock))
        , m_frames(std::move(frames))
        , m_events(std::move(events))
        , m_networkTimeLimit(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(networkTimeLimitSeconds)))
    {
    }

    // Any thread: a blocking open or read returns soon, and nothing more is read or reported.
    void cancel() { m_cancelled = true; }

    // The rest runs on the reading thread.
    void open();
    void pump();
    // Leaves no timer of the work on the thread's loop (once cancelled, nothing schedules one again).
    void stopWaking();

private:
    enum class Phase { Opening, Reading, AtEnd, Done };
    struct PacketFree {
        void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    };
    using Packet = std::unique_ptr<AVPacket, PacketFree>;

    static int interrupted(void* opaque);
    // Why a call failed: its error, or the network's silence.
    std::string failureText(int error) const
    {
        return m_timedOut ? "the network sent nothing within the time limit" : errorText(error);
    }
    void armDeadline() { m_deadline = (std::chrono::steady_clock::now() + m_networkTimeLimit).time_since_epoch().count(); }
    void disarmDeadline() { m_deadline = 0; }

    bool openInput(const MovieAddress& address);
    void chooseStreams();
    // Reads the next packet of a stream in use into m_held; at the end of the stream, or on a failure, the
    // phase moves on instead.
    void readPacket();
    void reachEnd();
    bool brokeOff() const;
    // Reports a wait when the read under way keeps the position waiting at the end of the data read.
    void noticeWaitForData();
    // Reports the end of a wait: the data is ahead of the position again.
    void stopWaitingForData();
    void deliverHeld();
    // Wakes the pump when the clock reaches the position (or when the main thread runs a held clock).
    void waitFor(double position);
    void reportDelivered();
    void finish(End end, double endPosition);
    void fail(const std::string& why);

    const std::string m_address;
    const std::shared_ptr<PlaybackClock> m_clock;
    const std::shared_ptr<MovieFrameStore> m_frames;
    const Events m_events;
    const std::chrono::steady_clock::duration m_networkTimeLimit;
    std::atomic<bool> m_cancelled { false };
    // When the blocking call under way gives up (steady clock ticks); 0 for no call.
    std::atomic<std::chrono::steady_clock::rep> m_deadline { 0 };
    // Set when a blocking call gave up at its deadline.
    mutable std::atomic<bool> m_timedOut { false };

    // The reading thread's own.
    Phase m_phase = Phase::Opening;
    MovieInput m_opened;
    AVFormatContext* m_input = nullptr; // the opened container, once open
    std::vector<bool> m_used;
    std::vector<std::int64_t> m_packetsRead;
    int m_video = -1;
    double m_origin = 0;   // seconds: the container's start time
    double m_duration = 0; // seconds, 0 when unknown
    double m_end = 0;      // seconds: the end of the latest packet read
    Packet m_held;
    double m_heldTime = 0;
    double m_heldEnd = 0;
    double m_delivered = 0; // seconds: how far the packets handed over reach
    std::optional<double> m_unreported; // how far the packets handed over and not yet reported reach
    ns::Ref<ns::Timer> m_wake;
    // When the packet read under way began (real time).
    std::optional<std::chrono::steady_clock::time_point> m_readBegan;
    bool m_waitingForData = false; // reported so
};

int MovieReader::Work::interrupted(void* opaque)
{
    auto& work = *static_cast<Work*>(opaque);
    if (work.m_cancelled)
        return 1;
    work.noticeWaitForData();
    const auto deadline = work.m_deadline.load();
    if (deadline == 0 || std::chrono::steady_clock::now().time_since_epoch().count() <= deadline)
        return 0;
    work.m_timedOut = true;
    return 1;
}

bool MovieReader::Work::openInput(const MovieAddress& address)
{
    armDeadline();
    const int error = m_opened.open(address, AVIOInterruptCB { &Work::interrupted, this },
        std::chrono::duration_cast<std::chrono::microseconds>(m_networkTimeLimit).count());
    disarmDeadline();
    if (error < 0) {
        if (!m_cancelled)
            ns::log("MovieReader: cannot open " + m_address + ": " + failureText(error));
        return false;
    }
    m_input = m_opened.container();
    return true;
}

void MovieReader::Work::chooseStreams()
{
    const auto count = static_cast<std::size_t>(m_input->nb_streams);
    m_used.assign(count, false);
    m_packetsRead.assign(count, 0);
    m_video = av_find_best_stream(m_input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(m_input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const bool used = static_cast<int>(i) == m_video || static_cast<int>(i) == audio;
        m_used[i] = used;
        if (!used)
            m_input->streams[i]->discard = AVDISCARD_ALL;
    }
    const std::int64_t start = m_opened.startTime();
    m_origin = static_cast<double>(start) / AV_TIME_BASE;
    if (m_input->duration != AV_NOPTS_VALUE && m_input->duration > 0)
        m_duration = static_cast<double>(m_input->duration) / AV_TIME_BASE;
    if (m_video >= 0) {
        const AVStream& stream = *m_input->streams[m_video];
        m_frames->setStream(*stream.codecpar, stream.time_base.num, stream.time_base.den,
            av_rescale_q(start, av_get_time_base_q(), stream.time_base));
    }
}

void MovieReader::Work::open()
{
    if (m_cancelled)
        return;
    const auto address = MovieAddress::of(m_address);
    if (!address) {
        ns::log("MovieReader: not an address a movie is read from: " + m_address);
        finish(End::Failed, 0);
        return;
    }
    if (!openInput(*address)) {
        if (!m_cancelled)
            finish(End::Failed, 0);
        return;
    }
    chooseStreams();
    if (std::none_of(m_used.begin(), m_used.end(), [](bool used) { return used; })) {
        fail("no video or audio in " + m_address);
        return;
    }
    m_phase = Phase::Reading;
    if (m_duration > 0)
        m_clock->limitTo(m_duration);
    readPacket();
    if (m_phase == Phase::Done || m_cancelled)
        return;
    ui::Size naturalSize {};
    if (m_video >= 0) {
        const AVCodecParameters& video = *m_input->streams[m_video]->codecpar;
        naturalSize = ui::Size { static_cast<double>(video.width), static_cast<double>(video.height) };
    }
    m_events.opened(m_duration, naturalSize);
    pump();
}

void MovieReader::Work::readPacket()
{
    Packet packet(av_packet_alloc());
    if (!packet) {
        fail("out of memory");
        return;
    }
    for (;;) {
        m_readBegan = std::chrono::steady_clock::now();
        armDeadline();
        const int error = av_read_frame(m_input, packet.get());
        disarmDeadline();
        m_readBegan.reset();
        if (m_cancelled)
            return;
        // The position waited at the data's end for this read: it goes on from there, the wait not made up.
        if (m_waitingForData)
            m_clock->restartFromPosition();
        if (error == AVERROR_EOF) {
            reachEnd();
            return;
        }
        if (error < 0) {
            fail("a read of " + m_address + " failed: " + failureText(error));
            return;
        }
        const auto index = static_cast<std::size_t>(packet->stream_index);
        if (index >= m_used.size() || !m_used[index]) {
            av_packet_unref(packet.get());
            continue;
        }
        if (packet->flags & AV_PKT_FLAG_CORRUPT) {
            fail(m_address + " breaks off in the middle of a packet" + (m_timedOut ? ": " + failureText(error) : ""));
            return;
        }
        ++m_packetsRead[index];
        const AVRational timeBase = m_input->streams[index]->time_base;
        const std::int64_t tick = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (tick != AV_NOPTS_VALUE)
            m_heldTime = static_cast<double>(tick) * av_q2d(timeBase) - m_origin;
        m_heldEnd = m_heldTime + static_cast<double>(std::max<std::int64_t>(packet->duration, 0)) * av_q2d(timeBase);
        m_end = std::max(m_end, m_heldEnd);
        m_clock->readUpTo(m_end);
        m_held = std::move(packet);
        return;
    }
}

bool MovieReader::Work::brokeOff() const
{
    if (m_input->pb && m_input->pb->error < 0)
        return true;
    bool counted = false;
    for (std::size_t i = 0; i < m_used.size(); ++i) {
        const std::int64_t expected = m_input->streams[i]->nb_frames;
        if (!m_used[i] || expected <= 0)
            continue;
        counted = true;
        if (m_packetsRead[i] < expected)
            return true;
    }
    return !counted && m_duration > 0 && m_end + kBreakOffSlack < m_duration;
}

void MovieReader::Work::reachEnd()
{
    if (brokeOff()) {
        fail(m_address + " breaks off before its end");
        return;
    }
    m_phase = Phase::AtEnd;
    m_end = std::max(m_end, m_duration);
    m_clock->readUpTo(m_end);
    m_clock->limitTo(m_end);
    stopWaitingForData();
}

void MovieReader::Work::noticeWaitForData()
{
    // A read that returns sooner only catches up with the clock (one that jumped, or a timer that came late).
    if (!m_readBegan || m_waitingForData || std::chrono::steady_clock::now() - *m_readBegan < kWaitingRead
        || !m_clock->isWaitingForData())
        return;
    m_waitingForData = true;
    reportDelivered();
    m_events.waiting(true);
}

void MovieReader::Work::stopWaitingForData()
{
    if (!m_waitingForData)
        return;
    m_waitingForData = false;
    reportDelivered();
    m_events.waiting(false);
}

void MovieReader::Work::deliverHeld()
{
    if (m_held->stream_index == m_video)
        m_frames->add(*m_held);
    m_delivered = std::max(m_delivered, m_heldEnd);
    m_unreported = m_delivered;
    m_held.reset();
}

void MovieReader::Work::reportDelivered()
{
    if (m_unreported)
        m_events.delivered(*m_unreported);
    m_unreported.reset();
}

void MovieReader::Work::finish(End end, double endPosition)
{
    reportDelivered();
    m_phase = Phase::Done;
    m_held.reset();
    m_events.finished(end, endPosition);
}

void MovieReader::Work::waitFor(double position)
{
    // A held clock waits for the main thread to run it (clockDidChange).
    const auto due = m_clock->dateOf(position);
    if (!due)
        return;
    // The timer counts from the clock's reading when it is scheduled: when the clock moves on between that
    // reading and ours, the timer would come late, so it is scheduled again.
    for (;;) {
        const double now = ns::Clock::now();
        if (*due <= now) {
            ns::RunLoop::current()->post([weak = weak_from_this()] {
                if (auto work = weak.lock())
                    work->pump();
            });
            return;
        }
        m_wake = ns::RunLoop::current()->postAfter(*due - now, [weak = weak_from_this()] {
            if (auto work = weak.lock())
                work->pump();
        });
        if (!m_wake || ns::Clock::now() - now < kClockStepSlack)
            return;
        m_wake->invalidate();
    }
}

void MovieReader::Work::stopWaking()
{
    if (m_wake) {
        m_wake->invalidate();
        m_wake = nullptr;
    }
}

void MovieReader::Work::pump()
{
    stopWaking();
    while (!m_cancelled && (m_phase == Phase::Reading || m_phase == Phase::AtEnd)) {
        const double position = m_clock->position();
        if (m_held) {
            // A packet stamped past the movie's end is due at the end.
            const double due = m_duration > 0 ? std::min(m_heldTime, m_duration) : m_heldTime;
            if (due > position + kDueSlack) {
                waitFor(due);
                break;
            }
            deliverHeld();
            continue;
        }
        if (m_phase == Phase::Reading) {
            // What was handed over shows before a read that may wait for its bytes.
            reportDelivered();
            readPacket();
            continue;
        }
        if (m_end > position + kDueSlack) {
            waitFor(m_end);
            break;
        }
        finish(End::Completed, m_end);
        return;
    }
    if (!m_cancelled && m_phase != Phase::Done) {
        reportDelivered();
        // The reader waits for the clock now: the data is ahead of the position.
        stopWaitingForData();
    }
}

void MovieReader::Work::fail(const std::string& why)
{
    ns::log("MovieReader: " + why);
    // The position stops where what arrived ends.
    finish(End::Failed, std::min(m_clock->position(), m_delivered));
}

MovieReader::MovieReader(std::string address, std::shared_ptr<PlaybackClock> clock, std::shared_ptr<MovieFrameStore> frames,
    Events events, double networkTimeLimitSeconds)
    : m_work(std::make_shared<Work>(std::move(address), std::move(clock), std::move(frames), std::move(events), networkTimeLimitSeconds))
{
    static std::once_flag logRouted;
    std::call_once(logRouted, [] { av_log_set_callback(&logMediaLibraryLine); });
}

MovieReader::~MovieReader()
{
    m_work->cancel();
    auto thread = m_thread.lock();
    if (!thread)
        return;
    // A blocking open or read returns soon. Once the thread has run this, the work neither runs there nor
    // waits on a timer there: a task it posted finds it cancelled, or gone. When the thread's loop has ended
    // meanwhile, nothing runs there any more either.
    ns::performOn(thread, [work = m_work] { work->stopWaking(); }, ns::Wait::Yes);
    ReadingThreads::shared().giveBack(std::move(thread));
}

bool MovieReader::start()
{
    if (m_started)
        return false;
    m_started = true;
    auto thread = ReadingThreads::shared().take([weak = std::weak_ptr<Work>(m_work)] {
        if (auto work = weak.lock())
            work->cancel();
    });
    m_thread = thread;
    return ns::performOn(thread, [weak = std::weak_ptr<Work>(m_work)] {
        if (auto work = weak.lock())
            work->open();
    }, ns::Wait::No);
}

void MovieReader::clockDidChange()
{
    ns::performOn(m_thread.lock(), [weak = std::weak_ptr<Work>(m_work)] {
        if (auto work = weak.lock())
            work->pump();
    }, ns::Wait::No);
}

} // namespace media
