// A small program on the download engine, for the kill test: it starts the way the app starts (container,
// download database, engine loaded from it and registered with the scheduler), posts a cached-video item for
// each address on its command line (the engine refuses the ones it knows already), and runs until every item
// is stored in its final state. Killed and started again any number of times, it must end with every file
// whole.
//
//   download-host --home DIR --services URL [--settings FILE] ADDRESS...
//
// Item n (from 1) has the id n, version "1.0". Prints "cached N" when all are done, then exits with 0; 2 for
// bad arguments.

#include "SDK/SQLiteHelper/DBResultSet.h"
#include "SDK/SQLiteHelper/SQLiteHelper.h"
#include "catalogue/CachedVideoRecord.h"
#include "console/LaunchOptions.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "models/AppUpdateInfo.h"
#include "shell/AppServices.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace {

constexpr double kCheckSeconds = 0.2;
constexpr std::int32_t kVideoCategory = 10;

ns::Ref<AppUpdateInfo> itemFor(std::size_t index, const std::string& address)
{
    return CachedVideoRecord::makeItem(index + 1, "video " + std::to_string(index + 1), kVideoCategory, address);
}

// How many rows are in the final state of a cached video; a waited query, so it also waits for every
// statement queued before it.
std::int64_t cachedCount()
{
    auto rows = SQLiteHelper::getInstance().syncExecuteQuery("select count(*) as n from DownloadInfo where UpdateState = 8");
    return rows && rows->next() ? rows->longLongIntForColumn("n") : 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = console::LaunchOptions::parse(argc, argv, error);
    if (!options || !options->home || options->arguments.empty() || !options->apply(error)) {
        std::cerr << (error.empty() ? console::LaunchOptions::usage(argv[0]) : error) << "\n";
        return 2;
    }
    auto services = ns::alloc<AppServices>();
    services->createPathHelper();
    services->registerNetworkChecker();
    services->startNetManager();
    services->createAppFilePathHelper();
    const std::string database = services->databasePath();
    services->installSeedDatabase(database);
    services->openDatabase(database);
    services->loadDownloads();
    services->registerDownloadEngine();

    const auto& addresses = options->arguments;
    for (std::size_t i = 0; i < addresses.size(); ++i)
        ns::NotificationCenter::defaultCenter().postNotificationName("AppFile_Start_Download", ns::Value(itemFor(i, addresses[i])));

    const auto wanted = static_cast<std::int64_t>(addresses.size());
    auto check = ns::Timer::scheduledTimer(kCheckSeconds, ns::Timer::Repeats::Yes, [wanted](ns::Timer&) {
        if (cachedCount() < wanted)
            return;
        std::cout << "cached " << wanted << std::endl;
        // The engine's threads run on; the work is stored, so the process ends here.
        _exit(0);
    });
    ns::RunLoop::main()->run();
    return 1;
}
