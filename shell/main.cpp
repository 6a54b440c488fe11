#include "foundation/Object.h"
#include "shell/AppServices.h"
#include "shell/ProcessEntry.h"

int main(int argc, char** argv)
{
    auto services = ns::alloc<AppServices>();
    return ProcessEntry(argc, argv, *services);
}
