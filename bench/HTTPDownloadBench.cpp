// A 200 MB download through http::Request into a file, against the curl command line fetching the same
// address from the same server into a file. The server is the local services program (zelvano-services,
// found through $ZELVANO_SERVICES_PROGRAM or in the build tree beside this program), serving
// "/files/sample/<N>.bin". After the table it prints the ratio request / curl of the median times; the
// client is meant to stay within 1.15 times curl's time.

#include "CurlProcess.h"
#include "ServicesProgram.h"

#include "foundation/RunLoop.h"
#include "http/Request.h"
#include "http/RequestDelegate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both downloads are checked against this exact byte count, and it also names the file the server
// is asked for.
constexpr std::uint64_t kFileSize = 200ull * 1000 * 1000;

// Set by main before any benchmark runs; the two timing lists gather one entry per iteration and
// are reduced to medians after the run.
std::string g_baseURL;
std::string g_scratch;
std::vector<double> g_requestSeconds;
std::vector<double> g_curlSeconds;

// For example, base + "/files/sample/200000000.bin".
std::string fileURL()
{
    return g_baseURL + "/files/sample/" + std::to_string(kFileSize) + ".bin";
}

// A failed request also sets ended, so the spin loop stops either way; whether the download worked
// is checked afterwards.
class EndWatcher : public http::RequestDelegate {
public:
    bool ended = false;
    void requestFinished(const std::shared_ptr<http::Request>&) override { ended = true; }
    void requestFailed(const std::shared_ptr<http::Request>&) override { ended = true; }
};

void BM_RequestDownload(benchmark::State& state)
{
    const std::string path = g_scratch + "/request.bin";
    for (auto _ : state) {
        auto watcher = std::make_shared<EndWatcher>();
        auto request = ns::alloc<http::Request>()->initWithURL(fileURL());
        request->setDownloadDestinationPath(path);
        request->setTimeOutSeconds(30);
        request->setDelegate(watcher);
        auto began = std::chrono::steady_clock::now();
        request->startAsynchronous();
        // Spins the main loop, which drives the asynchronous request, for at most 600 seconds.
        ns::RunLoop::main()->spinUntil([&] { return watcher->ended; }, 600);
        // The time runs from just before the start to the end notice, and is stored before the
        // result is checked.
        g_requestSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (request->error() || request->responseStatusCode() != 200 || fs::file_size(path) != kFileSize) {
            state.SkipWithError("the download through http::Request failed");
            break;
        }
    }
    // Lets the table show throughput: iterations times 200,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_CurlCommandLine(benchmark::State& state)
{
    const std::string path = g_scratch + "/curl.bin";
    auto url = fileURL();
    for (auto _ : state) {
        auto began = std::chrono::steady_clock::now();
        // A temporary object with no -w format, so its report is empty; finish() reaps the child
        // before the destructor runs, so nothing is killed.
        if (!bench::CurlProcess(url, path).finish().succeeded) {
            state.SkipWithError("the curl command line failed");
            break;
        }
        // The time includes spawning curl, and is stored only when curl exited with status 0.
        g_curlSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (fs::file_size(path) != kFileSize) {
            state.SkipWithError("curl wrote a file of the wrong size");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

// Five fixed iterations each; wall time is used because curl's work happens in a child process.
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_RequestDownload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Sorts a copy; with an even count it takes the upper middle (4 values give index 2), and an empty
// list gives 0, which main treats as no result.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The process id keeps concurrent runs from sharing a folder.
    g_scratch = (fs::temp_directory_path() / ("http-download-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(g_scratch);
    {
        bench::ServicesProgram server;
        if (!server.isRunning()) {
            fs::remove_all(g_scratch);
            return 1;
        }
        g_baseURL = server.baseAddress();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    fs::remove_all(g_scratch);
    double request = median(g_requestSeconds);
    double curl = median(g_curlSeconds);
    // Prints only when both sides produced times.
    if (request > 0 && curl > 0)
        std::printf("median download of %llu bytes: http::Request %.3f s, curl %.3f s, ratio %.3f (target <= 1.15)\n",
            static_cast<unsigned long long>(kFileSize), request, curl, request / curl);
    return 0;
}
