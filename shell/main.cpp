#include "console/LaunchOptions.h"
#include "downloads/OfflineCacheRegistration.h"
#include "foundation/Class.h"
#include "foundation/ProcessEnd.h"
#include "services/PlainQueueRegistration.h"
#include "shell/AppDelegate.h"
#include "shell/AppInstallerDelegate.h"
#include "shell/AppServices.h"
#include "shell/ProcessEntry.h"
#include "shell/UINavigationBarCustomImage.h"

int main(int argc, char** argv)
{
    // The simulated phone's container and settings are in place before the first singleton is made, as on a
    // phone, where they exist before the program starts.
    console::LaunchOptions::applyArguments(argc, argv);
    // The application loop makes its delegate from these names: the video application's by default, the
    // installer's when --delegate names it.
    ns::Class::of<AppDelegate>().registerName("AppDelegate");
    ns::Class::of<AppInstallerDelegate>().registerName("AppInstallerDelegate");
    // The app's bar pictures stand in for every bar's own drawing.
    UINavigationBarCustomImage::install();
    UIToolbarCustomImage::install();
    // The core posts its forms through the plain request queue of the subsystem above it.
    registerPlainRequestQueue();
    // The detail page hands its offline-cache records to the download engine of the subsystem above it.
    registerOfflineCache();
    auto services = ns::alloc<AppServices>();
    const int status = ProcessEntry(argc, argv, *services);
    // What the application started reaches its files, and every thread of the process ends, before the static
    // objects go.
    ns::endProcessWork();
    return status;
}
