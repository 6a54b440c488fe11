#include "foundation/Class.h"
#include "shell/AppDelegate.h"
#include "shell/AppServices.h"
#include "shell/ProcessEntry.h"

int main(int argc, char** argv)
{
    // The application loop makes its delegate from this name.
    ns::Class::of<AppDelegate>().registerName("AppDelegate");
    auto services = ns::alloc<AppServices>();
    return ProcessEntry(argc, argv, *services);
}
