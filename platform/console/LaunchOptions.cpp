/*
 * Reads the command-line options into LaunchOptions through a table that maps each option name to
 * an optional string member, and then applies them. `parse` only fills the struct and reports the
 * first bad argument. `apply` sets the log destination first, then the sandbox home, the settings
 * overrides, the services address and the pictures' folder, and it stops at the first failure.
 * `applyArguments` chains the two.
 */
#include "console/LaunchOptions.h"

#include "device/Settings.h"
#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/Sandbox.h"

#include <array>
#include <string_view>
#include <utility>

namespace console {

namespace {

using Field = std::optional<std::string> LaunchOptions::*;

// The --log value that names standard error.
constexpr std::string_view kStandardError = "-";

// Each entry pairs an option's exact spelling with a pointer to the member it fills. Adding an
// option means adding a member, an entry here, and a change to the array's count.
constexpr std::array<std::pair<std::string_view, Field>, 7> kOptions { {
    { "--home", &LaunchOptions::home },
    { "--script", &LaunchOptions::script },
    { "--settings", &LaunchOptions::settings },
    { "--services", &LaunchOptions::services },
    { "--shots", &LaunchOptions::shots },
    { "--delegate", &LaunchOptions::delegate },
    { "--log", &LaunchOptions::log },
} };

} // namespace

std::optional<LaunchOptions> LaunchOptions::parse(int argc, const char* const* argv, std::string& error)
{
    LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        // A null argv entry is read as an empty string, which becomes a plain argument.
        std::string_view argument = argv[i] ? argv[i] : "";
        // Anything without a leading "--", such as "-x" or "-", is kept as a plain argument in
        // order.
        if (!argument.starts_with("--")) {
            options.arguments.emplace_back(argument);
            continue;
        }
        Field field = nullptr;
        for (const auto& [name, member] : kOptions) {
            if (argument == name)
                field = member;
        }
        if (!field) {
            error = "unknown option " + std::string(argument);
            return std::nullopt;
        }
        // The value is always the next argument, even when it starts with "--": "--log --home"
        // sets the log to "--home".
        if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) {
            error = "option " + std::string(argument) + " needs a value";
            return std::nullopt;
        }
        // A repeated option is refused rather than letting the later value win.
        if ((options.*field).has_value()) {
            error = "option " + std::string(argument) + " given twice";
            return std::nullopt;
        }
        // `++i` consumes the value so the loop does not read it as an argument.
        options.*field = std::string(argv[++i]);
    }
    return options;
}

bool LaunchOptions::apply(std::string& error) const
{
    // The app finds its folders by the "Application" in its container's path, as on the phone; without it,
    // it would fall back to fixed folders outside the container.
    if (home && home->find("Application") == std::string::npos) {
        error = "the container folder's path must contain \"Application\": " + *home;
        return false;
    }
    // Before the rest, so that whatever the rest logs already goes where it was asked to.
    if (log && *log == kStandardError) {
        ns::logToStandardError();
    } else if (log && !ns::logToFile(*log)) {
        error = "cannot write the log " + *log;
        return false;
    }
    // The home is set only after the log succeeds, so lines logged from here on go to the
    // requested place.
    if (home)
        ns::Sandbox::setHomeDirectory(*home);
    if (settings && !device::Settings::shared().loadOverrides(*settings)) {
        error = "cannot read the settings " + *settings;
        return false;
    }
    if (services)
        device::Settings::shared().setValue("ServicesBase", ns::Value(*services));
    if (shots && !ns::FileManager::defaultManager().createDirectoryAtPath(*shots, true)) {
        error = "cannot make the folder " + *shots;
        return false;
    }
    return true;
}

bool LaunchOptions::applyArguments(int argc, const char* const* argv)
{
    std::string error;
    auto options = parse(argc, argv, error);
    // The reason in `error` is dropped. False means parsing or applying failed, and apply may
    // already have set the log before a later step failed.
    return options && options->apply(error);
}

std::string LaunchOptions::usage(const std::string& programName)
{
    return "usage: " + programName + " [--home DIR] [--script FILE] [--settings FILE] [--services URL] [--shots DIR] [--delegate NAME] [--log FILE|-]";
}

} // namespace console
