#pragma once
// The command-line options of the application main loop (see UIApplicationMain.h): read from the
// arguments without touching anything, so that bad arguments are refused before the application starts,
// then applied. Main thread, before the application starts.

#include <optional>
#include <string>
#include <vector>

namespace console {

struct LaunchOptions {
    std::optional<std::string> home;     // --home DIR (its path must contain "Application", as containers do)
    std::optional<std::string> script;   // --script FILE
    std::optional<std::string> settings; // --settings FILE
    std::optional<std::string> services; // --services URL
    std::optional<std::string> shots;    // --shots DIR
    std::optional<std::string> delegate; // --delegate NAME (the application delegate's class)
    std::optional<std::string> log;      // --log FILE, or --log - for standard error
    // Arguments that are not options, in order (the program name left out).
    std::vector<std::string> arguments;

    // The options of argv[1...]; nothing, with the reason in `error`, for an unknown option ("--" followed by
    // a name not above), an option without its value, an empty value or an option given twice.
    static std::optional<LaunchOptions> parse(int argc, const char* const* argv, std::string& error);
    // The usage line printed for bad arguments.
    static std::string usage(const std::string& programName);

    // Sets up the simulated phone as the options ask: the sandbox container, the settings file laid over the
    // bundle's, the services address; sends the log lines where --log says (ns::logToFile), and makes the folder
    // for the screen's pictures. Applying the same options again changes nothing more. Answers false, with the
    // reason in `error`, when the settings file cannot be read, the log file cannot be written or the pictures'
    // folder cannot be made.
    bool apply(std::string& error) const;
    // Parses the arguments and applies them. A process entry that makes singletons before it runs the
    // application main loop calls this first, so that they see the container and settings asked for; bad
    // arguments are left for the main loop to report (the answer is then false and nothing is applied).
    static bool applyArguments(int argc, const char* const* argv);
};

} // namespace console
