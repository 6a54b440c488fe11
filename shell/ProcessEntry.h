#pragma once
// The process entry: the path, device and scheduler singletons exist before the application loop starts,
// which then runs with the delegate class named "AppDelegate" (or the one --delegate names). The steps go through the app services so
// that their order can be checked. Main thread.

class AppServices;

int ProcessEntry(int argc, char** argv, AppServices& services);
