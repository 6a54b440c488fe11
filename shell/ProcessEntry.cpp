#include "shell/ProcessEntry.h"

#include "shell/AppServices.h"

int ProcessEntry(int argc, char** argv, AppServices& services)
{
    services.createPathHelper();
    // Made here, on the main thread, so that the reachability callbacks arrive on the main loop.
    services.registerNetworkChecker();
    // Its scheduler thread starts before the application loop.
    services.startNetManager();
    return services.runApplicationMain(argc, argv);
}
