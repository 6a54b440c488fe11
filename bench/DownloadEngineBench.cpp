// Two concurrent 200 MB downloads through the download engine, against two concurrent runs of the curl
// command line fetching the same two files from the same server. The server is the local services program
// (zelvano-services, a process of its own so that its work is not counted as the client's), serving the
// download files "/downloads/ok/<bytes>/<name>" unpaced.
//
//   BM_CurlTwoDownloads    two `curl -s -o FILE -w "%{time_starttransfer} %{time_total}" URL` at once. The
//                          transfer phase runs from the earliest first byte to the latest end, each child's
//                          times put on one time base by the moment it was spawned; the CPU time is the two
//                          children's (wait4).
//   BM_EngineTwoDownloads  a fresh container and engine each time, set up as the app sets them up (download
//                          database, network checker, engine loaded from the database) but not registered
//                          with the scheduler: the benchmark ticks the engine itself. Two cached-video items
//                          are posted with "AppFile_Start_Download" and one tick starts both transfers. The
//                          transfer phase runs from the first body bytes of either transfer (the first
//                          "App_Download_Update" with progress) to the moment the second item reaches the
//                          installing list; the CPU time is the whole process's (getrusage), from the tick to
//                          that moment. The install step's wait ("InstallCheckDelaySeconds") is set to 0.
// Each runs a few repetitions. After the table it prints the medians and their ratios engine / curl, each
// against its target: the transfer phase (at most 1.05) and the CPU time per megabyte (at most 1.05).
//
// Run it on two cores (taskset -c 2,3): the server shares them with the client in both cases.

#include "BenchmarkHome.h"
#include "BenchmarkRatio.h"
#include "CurlProcess.h"
#include "ServicesProgram.h"

#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "catalogue/CachedVideoRecord.h"
#include "core/AppFilePathHelper.h"
#include "core/DeviceMoniter.h"
#include "core/FilePathHelper.h"
#include "device/Settings.h"
#include "downloads/DownloadManager.h"
#include "downloads/InstallOperation.h"
#include "foundation/Bundle.h"
#include "foundation/FileManager.h"
#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PathText.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "models/AppUpdateInfo.h"
#include "models/Notices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr std::uint64_t kFileSize = 200ull * 1000 * 1000;
constexpr double kMegabytes = 2.0 * static_cast<double>(kFileSize) / 1e6;
constexpr int kRepetitions = 5;
constexpr double kWaitLimitSeconds = 300;
constexpr double kTransferTarget = 1.05;
constexpr double kCPUTarget = 1.05;
const char* const kFileNames[] = { "bench-a.mp4", "bench-b.mp4" };

using SteadyClock = std::chrono::steady_clock;

std::string g_baseAddress;

double secondsBetween(SteadyClock::time_point from, SteadyClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double processCPUSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::vector<std::string> fileAddresses()
{
    std::vector<std::string> addresses;
    for (const char* name : kFileNames)
        addresses.push_back(g_baseAddress + "/downloads/ok/" + std::to_string(kFileSize) + "/" + name);
    return addresses;
}

bool hasFileSize(const std::string& path)
{
    std::error_code error;
    return std::filesystem::file_size(path, error) == kFileSize && !error;
}

// One run of both downloads: the transfer phase and the CPU time it cost the client.
struct Measure {
    double transferSeconds = 0;
    double cpuSeconds = 0;
};

void report(benchmark::State& state, const Measure& measure, const char* counter)
{
    state.SetIterationTime(measure.transferSeconds);
    state.counters[counter] = measure.cpuSeconds * 1e3 / kMegabytes;
}

// Two curl children at once into files of the folder, which are removed again.
std::optional<Measure> curlDownloads(const std::string& folder)
{
    const auto addresses = fileAddresses();
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<bench::CurlProcess>> children;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        paths.push_back(folder + "/curl-" + kFileNames[i]);
        children.push_back(std::make_unique<bench::CurlProcess>(addresses[i], paths.back(), "%{time_starttransfer} %{time_total}"));
    }
    const SteadyClock::time_point base = children.front()->spawnedAt();
    double earliestFirstByte = 0;
    double latestEnd = 0;
    Measure measure;
    bool whole = true;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto outcome = children[i]->finish();
        std::istringstream times(outcome.report);
        double firstByte = 0;
        double total = 0;
        whole = whole && outcome.succeeded && (times >> firstByte >> total) && hasFileSize(paths[i]);
        const double offset = secondsBetween(base, children[i]->spawnedAt());
        earliestFirstByte = i == 0 ? offset + firstByte : std::min(earliestFirstByte, offset + firstByte);
        latestEnd = std::max(latestEnd, offset + total);
        measure.cpuSeconds += outcome.cpuSeconds;
    }
    for (const auto& path : paths)
        std::filesystem::remove(path);
    if (!whole)
        return std::nullopt;
    measure.transferSeconds = latestEnd - earliestFirstByte;
    return measure;
}

// Told by the engine after every finished request: notes the moment (and the process's CPU time) at which
// the last of the items has left the queue list for the installing list (or, once its install step ran,
// the local list).
class TransferEndWatcher : public DownloadManagerDelegate {
public:
    explicit TransferEndWatcher(std::vector<ns::Ref<AppUpdateInfo>> items) : m_items(std::move(items)) {}

    void updateModal() override
    {
        if (m_end || !allTransferred())
            return;
        m_end = SteadyClock::now();
        m_cpuAtEnd = processCPUSeconds();
    }

    const std::optional<SteadyClock::time_point>& end() const { return m_end; }
    double cpuAtEnd() const { return m_cpuAtEnd; }

private:
    bool allTransferred() const
    {
        DownloadManager& engine = DownloadManager::getInstance();
        const auto installing = engine.installingItems();
        const auto local = engine.localItems();
        auto holds = [](const DownloadManager::ItemList& list, const ns::Ref<AppUpdateInfo>& item) {
            return std::find(list.begin(), list.end(), item) != list.end();
        };
        return std::all_of(m_items.begin(), m_items.end(), [&](const auto& item) {
            return holds(installing, item) || holds(local, item);
        });
    }

    std::vector<ns::Ref<AppUpdateInfo>> m_items;
    std::optional<SteadyClock::time_point> m_end;
    double m_cpuAtEnd = 0;
};

// A cached-video item of that id and address, as the detail page makes it.
ns::Ref<AppUpdateInfo> video(std::uint64_t appId, const std::string& address)
{
    return CachedVideoRecord::makeItem(appId, "video " + std::to_string(appId), 10, address);
}

// The engine in a fresh container, set up as the app sets it up before registering it with the scheduler.
// Everything is reset, and the container with its files removed, with the object.
class EngineProcess {
public:
    EngineProcess() : m_home("DownloadEngineBench") { m_ready = m_home.isReady() && setUp(); }
    ~EngineProcess() { ns::resetSharedInstancesForTesting(); }
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    bool isReady() const { return m_ready; }

    // Starts an item for each address, ticks once and runs the main loop until every transfer has ended.
    std::optional<Measure> download(const std::vector<std::string>& addresses)
    {
        std::vector<ns::Ref<AppUpdateInfo>> items;
        for (std::size_t i = 0; i < addresses.size(); ++i)
            items.push_back(video(i + 1, addresses[i]));
        DownloadManager& engine = DownloadManager::getInstance();
        const auto watcher = std::make_shared<TransferEndWatcher>(items);
        engine.addDelegate(watcher);
        std::optional<SteadyClock::time_point> firstByte;
        ns::NotificationCenter& center = ns::NotificationCenter::defaultCenter();
        const auto progress = center.addObserverForName(notice::kDownloadUpdate, {}, [&](const ns::Notification& posted) {
            const auto item = ns::noticeObject(notice::kDownloadUpdate, posted);
            if (!firstByte && item && item->downloadPercent > 0)
                firstByte = SteadyClock::now();
        });

        for (const auto& item : items)
            ns::postNotice(notice::kStartDownload, item);
        auto queued = [&] { return engine.downloadingItems().size() == items.size(); };
        if (!ns::RunLoop::main()->spinUntil(queued, kWaitLimitSeconds))
            return std::nullopt;

        const double cpuAtStart = processCPUSeconds();
        engine.networkFlag = true;
        engine.updateNetModule();
        // A transfer that fails would wait for a retry tick, which does not come: that ends the run too.
        auto ended = [&] {
            return std::none_of(items.begin(), items.end(), [&](const auto& item) { return engine.isTransferring(item); });
        };
        ns::RunLoop::main()->spinUntil(ended, kWaitLimitSeconds);
        engine.removeDelegate(*watcher);

        const bool whole = std::all_of(items.begin(), items.end(), [](const auto& item) {
            const auto path = AppFilePathHelper::getInstance().getIpaFilePathWith(item->appId, item->version);
            return path && hasFileSize(*path);
        });
        if (!watcher->end() || !firstByte || !whole)
            return std::nullopt;
        return Measure { secondsBetween(*firstByte, *watcher->end()), watcher->cpuAtEnd() - cpuAtStart };
    }

private:
    bool setUp()
    {
        device::Settings::shared().setValue(InstallOperation::kCheckDelaySettingKey, ns::Value(0.0));
        device::Settings::shared().setValue("ServicesBase", ns::Value(g_baseAddress));
        FilePathHelper::getInstance();
        AppFilePathHelper::getInstance();
        DeviceMoniter::getInstance().registerNetworkChecker();
        const auto seed = ns::Bundle::mainBundle().pathForResource("ZelvanoDB", "data");
        const std::string path = ns::stringByAppendingPathComponent(ns::Sandbox::documentsPath(), "ZelvanoDB.data");
        if (!seed || !ns::FileManager::defaultManager().copyItemAtPath(*seed, path)) {
            std::fprintf(stderr, "the seed download database was not found (build the bundle target)\n");
            return false;
        }
        if (!SQLiteHelper::getInstance().openDatabase(path))
            return false;
        DownloadManager::getInstance().initDownloadFromDB();
        return true;
    }

    bench::BenchmarkHome m_home;
    bool m_ready = false;
};

void BM_CurlTwoDownloads(benchmark::State& state)
{
    const bench::BenchmarkHome scratch("DownloadEngineBench");
    for (auto _ : state) {
        const auto measure = scratch.isReady() ? curlDownloads(scratch.root()) : std::nullopt;
        if (!measure) {
            state.SkipWithError("the curl command lines did not both fetch their file");
            break;
        }
        report(state, *measure, "curl_cpu_ms_per_MB");
    }
}
BENCHMARK(BM_CurlTwoDownloads)->UseManualTime()->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

void BM_EngineTwoDownloads(benchmark::State& state)
{
    for (auto _ : state) {
        std::optional<Measure> measure;
        {
            EngineProcess process;
            if (process.isReady())
                measure = process.download(fileAddresses());
        }
        if (!measure) {
            state.SkipWithError("the engine did not bring both files whole to the installing list");
            break;
        }
        report(state, *measure, "engine_cpu_ms_per_MB");
    }
}
BENCHMARK(BM_EngineTwoDownloads)->UseManualTime()->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    {
        bench::ServicesProgram server;
        if (!server.isRunning())
            return 1;
        g_baseAddress = server.baseAddress();
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }

    char transferNote[48];
    std::snprintf(transferNote, sizeof transferNote, " (target: at most %.2f)", kTransferTarget);
    reporter.printRatio("ratio transfer phase engine / curl", "BM_EngineTwoDownloads", "BM_CurlTwoDownloads", transferNote);
    const auto engineCPU = reporter.medianCounter("engine_cpu_ms_per_MB");
    const auto curlCPU = reporter.medianCounter("curl_cpu_ms_per_MB");
    if (engineCPU && curlCPU && *curlCPU > 0) {
        std::printf("median CPU time per MB: engine %.3f ms, curl %.3f ms\n", *engineCPU, *curlCPU);
        std::printf("ratio CPU time per MB engine / curl: %.2f (target: at most %.2f)\n", *engineCPU / *curlCPU, kCPUTarget);
    }
    return 0;
}
