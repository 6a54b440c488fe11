// zelvano-services: the local services as a program of their own.
//
//   zelvano-services [--port N] [--config FILE] [--clips DIR] [--download-rate N]
//
// --port N      the port on 127.0.0.1 (default 0: a free port is picked)
// --config FILE the JSON object file of the online configuration parameters (default: none, an empty set)
// --clips DIR   the folder of the video files (default: the clips made at build time)
// --download-rate N  the pace of the download files' bodies, bytes a second per connection, for requests
//               that name no rate (default 0: unpaced)
//
// The first line on standard output is "listening on http://127.0.0.1:PORT", flushed at once, so a caller
// can read the port. The program then serves until it receives SIGINT or SIGTERM, and exits with 0.
// Bad arguments or a port that cannot be bound: a message on standard error and exit status 2 or 1.

#include "localservices/LocalServices.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int usage(const char* message)
{
    std::cerr << "zelvano-services: " << message << "\n"
              << "usage: zelvano-services [--port N] [--config FILE] [--clips DIR] [--download-rate N]\n";
    return 2;
}

bool parsePort(const std::string& text, int& port)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    port = std::stoi(text);
    return port <= 65535;
}

// 1 to 12 digits.
bool parseDownloadRate(const std::string& text, std::uint64_t& rate)
{
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    rate = std::stoull(text);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int port = 0;
    localservices::LocalServices::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if ((argument == "--port" || argument == "--config" || argument == "--clips" || argument == "--download-rate")
            && i + 1 >= argc)
            return usage("missing value");
        if (argument == "--port") {
            if (!parsePort(argv[++i], port))
                return usage("bad port");
        } else if (argument == "--config") {
            options.configPath = argv[++i];
        } else if (argument == "--clips") {
            options.clipsPath = argv[++i];
        } else if (argument == "--download-rate") {
            if (!parseDownloadRate(argv[++i], options.downloadRate))
                return usage("bad download rate");
        } else {
            return usage("unknown argument");
        }
    }

    // Block the stop signals before any server thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    localservices::LocalServices services(options);
    if (!services.start(port)) {
        std::cerr << "zelvano-services: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "listening on " << services.baseAddress() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    services.stop();
    return 0;
}
