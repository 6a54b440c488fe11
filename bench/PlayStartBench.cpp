// From the play tap to the first packet read: the detail page of the film that plays, its standard play
// button tapped, until the movie player the tap presents has read the first packet of its video (its load
// state playable), against libavformat alone opening the same address and reading its first packet. The
// video comes from the in-process local services over loopback HTTP; their advert service answers "no fill"
// for every id, so no advert is shown.
//
// The page is set up once, as an opener leaves it: a 320 x 480 window, a navigation stack with the detail
// screen at its root, the film's record handed over and refreshed, its sources and play addresses resolved
// through the detail service and the resolver, and its icon arrived (the play gate open). Then:
//   BM_PlayTapToFirstPacket   each iteration taps the button (its touch-up action), runs the main loop until
//                             the presented player's load state is playable, and times that span; the player
//                             is then stopped and its screen dismissed, outside the time. The counter
//                             "tap_us" is the part spent inside the tap itself on the main thread (the sound,
//                             the history row, the screen's making and presentation, the start of the
//                             reading thread), before the main loop runs again.
//   BM_PlayerToFirstPacket    a movie player alone for the same address, without a screen: made, prepared,
//                             and the main loop run until it is playable. Between the bare open and the tap,
//                             it shows which share of the span is the player's and which the app's.
//   BM_BareOpenFirstRead      each iteration opens the play address with avformat_open_input and reads one
//                             packet with av_read_frame, timed; the close is outside the time.
//   BM_BareOpenStreamInfoFirstRead   the same with avformat_find_stream_info between the open and the read,
//                             as the player asks of the library before its first read.
// After the table it prints the play address and the ratios of the median times: tap / bare open (the
// target), and player alone / bare open.
//
// Run it on two cores (taskset -c 2,3), as a phone has them: the tap's own work on the main thread overlaps
// the open on the player's reading thread only when both can run at once. On one core the two add up.

#include "BenchmarkHome.h"
#include "BenchmarkRatio.h"

#include "catalogue/PlayerDetailViewController.h"
#include "catalogue/PlayerObject.h"
#include "device/Settings.h"
#include "foundation/Class.h"
#include "foundation/FileIO.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedInstance.h"
#include "framework/ImageView.h"
#include "framework/Navigator.h"
#include "framework/URLMap.h"
#include "localservices/LocalServices.h"
#include "localservices/PlaySources.h"
#include "media/MoviePlayerController.h"
#include "media/MoviePlayerViewController.h"
#include "sdk/Analytics.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kTaps = 40;
constexpr int kOpens = 40;
constexpr int kRepetitions = 5;
constexpr double kWaitLimitSeconds = 20;

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

bool spinUntil(const std::function<bool()>& condition)
{
    return ns::RunLoop::main()->spinUntil(condition, kWaitLimitSeconds);
}

// The record of the film that plays, as the film list hands it over: every record field its index document
// carries.
ns::Ref<PlayerObject> playingFilmRecord()
{
    const auto& sources = localservices::PlaySources::shared();
    const auto& document = sources.film(localservices::PlaySources::Case::Plays);
    auto record = ns::alloc<PlayerObject>();
    for (const auto& field : document.fields) {
        if (const auto which = PlayerObject::fieldForIndexName(field.name))
            record->setValue(*which, field.value);
    }
    return record;
}

// The times of one play tap, in seconds.
struct TapTimes {
    double toFirstPacket = 0;
    double insideTap = 0;
};

// The detail page of one film in a window, resolved, with its play button ready.
class DetailPage {
public:
    DetailPage()
    {
        m_screen = std::dynamic_pointer_cast<PlayerDetailViewController>(ns::alloc<PlayerDetailViewController>()->init());
        m_navigation = ns::alloc<ui::NavigationController>()->initWithRootViewController(m_screen);
        m_window = ns::alloc<ui::Window>();
        m_window->initWithFrame(ui::Rect(0, 0, 320, 480));
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        m_screen->view();
    }

    ~DetailPage() { m_window->setRootViewController(nullptr); }

    DetailPage(const DetailPage&) = delete;
    DetailPage& operator=(const DetailPage&) = delete;

    // Shows the record and waits for its addresses and its icon; false when the standard play button did
    // not become ready.
    [[nodiscard]] bool show(const ns::Ref<PlayerObject>& record)
    {
        m_screen->setPlayerObject(record);
        m_screen->refreshPlayerDetail();
        const bool settled = spinUntil(
            [&] { return m_screen->resolver()->loadingRequestCount() == 0 && !m_screen->iconthumbview()->isLoading(); });
        return settled && m_screen->favoritebutton()->isEnabled() && m_screen->imageHasData() && playAddress();
    }

    // The standard-definition play address the page resolved.
    std::optional<std::string> playAddress() const
    {
        const auto& address = m_screen->resolver()->playerRealUrl();
        return address && !address->empty() ? address : std::nullopt;
    }

    // Taps the standard play button and waits until the presented player has read its first packet; then
    // stops the player and takes its screen away. Nothing when no player read a packet.
    std::optional<TapTimes> tapPlay()
    {
        const auto started = SteadyClock::now();
        m_screen->favoritebutton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        TapTimes times;
        times.insideTap = secondsSince(started);
        auto presented = std::dynamic_pointer_cast<media::MoviePlayerViewController>(m_screen->presentedViewController());
        if (!presented)
            return std::nullopt;
        const auto& player = *presented->moviePlayer();
        const bool loaded = spinUntil([&] { return (player.loadState() & media::kMovieLoadStatePlayable) || player.finishReason(); })
            && (player.loadState() & media::kMovieLoadStatePlayable);
        times.toFirstPacket = secondsSince(started);
        const ns::Weak<media::MoviePlayerViewController> gone = presented;
        presented->moviePlayer()->stop();
        m_screen->dismissViewControllerAnimated(false);
        presented = nullptr;
        // The screen, its player and the player's reading thread are gone before the next tap.
        if (!spinUntil([&] { return gone.expired(); }) || !loaded)
            return std::nullopt;
        return times;
    }

private:
    ns::Ref<PlayerDetailViewController> m_screen;
    ns::Ref<ui::NavigationController> m_navigation;
    ns::Ref<ui::Window> m_window;
};

std::unique_ptr<DetailPage>& sharedPage()
{
    static std::unique_ptr<DetailPage> page;
    return page;
}

// Opens the address with libavformat alone and reads one packet (after reading the stream information
// when asked); the seconds that took, or nothing when either failed. The close is not counted.
std::optional<double> bareOpenAndFirstRead(const std::string& address, bool readStreamInfo)
{
    AVFormatContext* input = nullptr;
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return std::nullopt;
    const auto started = SteadyClock::now();
    int error = avformat_open_input(&input, address.c_str(), nullptr, nullptr);
    if (error >= 0 && readStreamInfo)
        error = avformat_find_stream_info(input, nullptr);
    if (error >= 0)
        error = av_read_frame(input, packet);
    const double seconds = secondsSince(started);
    av_packet_free(&packet);
    if (input)
        avformat_close_input(&input);
    return error >= 0 ? std::optional<double>(seconds) : std::nullopt;
}

// A movie player of the address alone, prepared, until it has read its first packet; the seconds that took,
// or nothing when it did not. The player is stopped and gone before this returns.
std::optional<double> playerOpenAndFirstRead(const std::string& address)
{
    const auto started = SteadyClock::now();
    auto player = ns::alloc<media::MoviePlayerController>()->initWithContentURL(address);
    player->setShouldAutoplay(false);
    player->prepareToPlay();
    const bool loaded = spinUntil([&] { return (player->loadState() & media::kMovieLoadStatePlayable) || player->finishReason(); })
        && (player->loadState() & media::kMovieLoadStatePlayable);
    const double seconds = secondsSince(started);
    player->stop();
    return loaded ? std::optional<double>(seconds) : std::nullopt;
}

void BM_PlayTapToFirstPacket(benchmark::State& state)
{
    DetailPage* page = sharedPage().get();
    double insideTap = 0;
    for (auto _ : state) {
        const auto times = page->tapPlay();
        if (!times) {
            state.SkipWithError("the player did not read its first packet");
            break;
        }
        insideTap += times->insideTap;
        state.SetIterationTime(times->toFirstPacket);
    }
    state.counters["tap_us"] = benchmark::Counter(insideTap * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayTapToFirstPacket)->UseManualTime()->Iterations(kTaps)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_PlayerToFirstPacket(benchmark::State& state)
{
    const std::string address = *sharedPage()->playAddress();
    for (auto _ : state) {
        const auto seconds = playerOpenAndFirstRead(address);
        if (!seconds) {
            state.SkipWithError("the player alone did not read its first packet");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}
BENCHMARK(BM_PlayerToFirstPacket)->UseManualTime()->Iterations(kOpens)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void bareOpenBenchmark(benchmark::State& state, bool readStreamInfo)
{
    const std::string address = *sharedPage()->playAddress();
    for (auto _ : state) {
        const auto seconds = bareOpenAndFirstRead(address, readStreamInfo);
        if (!seconds) {
            state.SkipWithError("libavformat could not open the address and read a packet");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_BareOpenFirstRead(benchmark::State& state)
{
    bareOpenBenchmark(state, false);
}
BENCHMARK(BM_BareOpenFirstRead)->UseManualTime()->Iterations(kOpens)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_BareOpenStreamInfoFirstRead(benchmark::State& state)
{
    bareOpenBenchmark(state, true);
}
BENCHMARK(BM_BareOpenStreamInfoFirstRead)->UseManualTime()->Iterations(kOpens)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The services' configuration: the online parameters the app runs with by default, and no advert for any id.
bool writeServicesConfiguration(const std::string& path)
{
    return ns::writeFileAtomically(path, R"({
  "player_tab": "no", "player_controlfull": "no", "player_control": "no",
  "player_parserule": "r1", "player_parsehdrule": "r1",
  "player_adchina": "no", "player_adchinafull": "no", "player_domob": "no", "player_domobfull": "no",
  "adverts": { "answer": "nofill" }
})");
}

// The app's tab bar belongs to the shell, which this program leaves out: a plain screen stands for it on its
// route, so that the detail page's appearance finds one (and has nothing to hide).
void standInForTheTabBar()
{
    fw::Navigator::navigator().URLMap().fromShared("tt://tabBar", ns::Class::of<ui::ViewController>());
}

// The analytics client started as the app starts it, with the online parameters fetched.
bool fetchOnlineParameters()
{
    sdk::Analytics::startWithAppkey(device::Settings::shared().text("AnalyticsAppKey"));
    sdk::Analytics::updateOnlineConfig();
    return spinUntil([] { return sdk::Analytics::getConfigParams("player_parserule").has_value(); });
}

// The shared page of the film that plays, resolved and played once (so that the first tap's loading of
// files is not in the measures); false, with a line on standard error, when it did not get so far.
bool openPlayingFilmPage()
{
    sharedPage() = std::make_unique<DetailPage>();
    if (!sharedPage()->show(playingFilmRecord())) {
        std::fprintf(stderr, "the detail page of the film that plays did not become ready to play\n");
        return false;
    }
    if (!sharedPage()->tapPlay()) {
        std::fprintf(stderr, "the film did not play\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::BenchmarkHome home("PlayStartBench");
    if (!home.isReady()) {
        std::fprintf(stderr, "cannot make a folder for the app's files\n");
        return 1;
    }
    const std::string configPath = home.root() + "/services.json";
    av_log_set_level(AV_LOG_ERROR);

    localservices::LocalServices services(localservices::LocalServices::Options { configPath });
    if (!writeServicesConfiguration(configPath) || !services.start(0)) {
        std::fprintf(stderr, "cannot start the local services\n");
        return 1;
    }
    device::Settings::shared().setValue("ServicesBase", ns::Value(services.baseAddress()));
    standInForTheTabBar();
    if (!fetchOnlineParameters()) {
        std::fprintf(stderr, "the online parameters did not arrive\n");
        return 1;
    }
    const bool ready = openPlayingFilmPage();
    if (ready)
        std::printf("play address: %s\n", sharedPage()->playAddress()->c_str());

    bench::RatioReporter reporter;
    if (ready)
        benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The page and its requests end before the server does.
    sharedPage().reset();
    ns::resetSharedInstancesForTesting();
    services.stop();
    if (!ready)
        return 1;

    reporter.printRatio("ratio play tap to first packet / bare open and first read", "BM_PlayTapToFirstPacket",
        "BM_BareOpenFirstRead", " (target: at most 1.3)");
    reporter.printRatio("ratio player alone to first packet / bare open and first read", "BM_PlayerToFirstPacket",
        "BM_BareOpenFirstRead");
    return 0;
}
