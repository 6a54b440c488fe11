// A 200 MB download through http::Request into a file, against the curl command line fetching the same
// address from the same server into a file. The server is the local services program (zelvano-services,
// found through $ZELVANO_SERVICES_PROGRAM or in the build tree beside this program), serving
// "/files/sample/<N>.bin". After the table it prints the ratio request / curl of the median times; the
// client is meant to stay within 1.15 times curl's time.

#include "foundation/RunLoop.h"
#include "http/Request.h"
#include "http/RequestDelegate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kFileSize = 200ull * 1000 * 1000;

struct Server {
    pid_t pid = 0;
    std::string baseURL;
};

Server g_server;
std::string g_scratch;
std::vector<double> g_requestSeconds;
std::vector<double> g_curlSeconds;

std::string servicesProgram()
{
    if (const char* configured = std::getenv("ZELVANO_SERVICES_PROGRAM"))
        return configured;
    std::error_code error;
    auto self = fs::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "testing" / "localservices" / "zelvano-services").string();
}

bool startServer()
{
    auto program = servicesProgram();
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv = { program.data(), const_cast<char*>("--port"), const_cast<char*>("0"), nullptr };
    int spawned = posix_spawn(&g_server.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "cannot run %s\n", program.c_str());
        return false;
    }
    std::string line;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(pipeFds[0]);
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0) {
        std::fprintf(stderr, "unexpected first line from %s: %s\n", program.c_str(), line.c_str());
        return false;
    }
    g_server.baseURL = line.substr(prefix.size());
    return true;
}

void stopServer()
{
    if (g_server.pid > 0) {
        kill(g_server.pid, SIGTERM);
        waitpid(g_server.pid, nullptr, 0);
    }
}

std::string fileURL()
{
    return g_server.baseURL + "/files/sample/" + std::to_string(kFileSize) + ".bin";
}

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
        ns::RunLoop::main()->spinUntil([&] { return watcher->ended; }, 600);
        g_requestSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (request->error() || request->responseStatusCode() != 200 || fs::file_size(path) != kFileSize) {
            state.SkipWithError("the download through http::Request failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

void BM_CurlCommandLine(benchmark::State& state)
{
    const std::string path = g_scratch + "/curl.bin";
    auto url = fileURL();
    for (auto _ : state) {
        std::vector<char*> argv = { const_cast<char*>("curl"), const_cast<char*>("-s"), const_cast<char*>("-o"),
            const_cast<char*>(path.c_str()), url.data(), nullptr };
        pid_t pid = 0;
        auto began = std::chrono::steady_clock::now();
        int status = 0;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid
            || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the curl command line failed");
            break;
        }
        g_curlSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (fs::file_size(path) != kFileSize) {
            state.SkipWithError("curl wrote a file of the wrong size");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_RequestDownload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    g_scratch = (fs::temp_directory_path() / ("http-download-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(g_scratch);
    if (!startServer()) {
        fs::remove_all(g_scratch);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopServer();
    fs::remove_all(g_scratch);
    double request = median(g_requestSeconds);
    double curl = median(g_curlSeconds);
    if (request > 0 && curl > 0)
        std::printf("median download of %llu bytes: http::Request %.3f s, curl %.3f s, ratio %.3f (target <= 1.15)\n",
            static_cast<unsigned long long>(kFileSize), request, curl, request / curl);
    return 0;
}
