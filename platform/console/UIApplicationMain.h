#pragma once
// The application main loop of the simulated phone, what a process entry hands its arguments to.
//
// Options (before or after any other argument the program keeps for itself):
//   --home DIR        the sandbox container (otherwise the one the sandbox picks by default)
//   --script FILE     commands read from the file instead of the terminal; the end of the file quits
//   --settings FILE   a property list of device settings laid over the bundle's
//   --services URL    the base address of the outside services ("ServicesBase")
//   --shots DIR       a picture of the first screen and of every screen a command changed goes to the folder
//                     (made when missing), as console::Console says
//   --delegate NAME   the application delegate's class, by its registered name, in place of the one the
//                     process entry names
//   --log FILE        the log lines go to the file (started afresh) instead of standard error, so that they stay
//                     apart from the screen's text; "--log -" keeps them on standard error
// An unknown option, an option without its value, a settings file that cannot be read, a log file that cannot be
// written or a pictures' folder that cannot be made is a bad argument: a usage line goes to standard error and the answer is 2, before
// anything is launched. A process entry that makes singletons before calling this applies the options first
// (console::LaunchOptions::applyArguments), so that those singletons already see the container and settings
// asked for.
//
// Otherwise it makes the delegate from its class name (--delegate, else delegateClassName; ns::Class::named;
// the class derives from
// ui::ApplicationDelegate), launches the process's application (ui::Application) with it, and runs the
// console on the main loop: the visible screen as text on standard output, commands from the script or the
// terminal. Log lines go to standard error unless --log names a file. From the launch to the end, Ctrl-C, SIGTERM
// and a closed terminal (SIGHUP) end the run as `quit` does (ns::EndSignalWatch). At the end the application is
// told it terminates. The answer is
// the console's exit status: 0 after `quit`, an end signal or the end of the input, 1 when a script's `expect` failed,
// 2 for bad arguments, a script that cannot be read, or a delegate class that cannot be found. The
// application object is the platform's own: a principal class name, when given, must be "Application" or
// "ui::Application" (anything else is a bad argument).
//
// Main thread only; called once per process.

namespace ui {

// principalClassName and delegateClassName may be null (none named).
int UIApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);

} // namespace ui
