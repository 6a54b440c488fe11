/*
 * Parses the launch options, checks the principal class, resolves the delegate class, opens any
 * script and applies the options. It then makes the delegate, launches the application and runs
 * the console until it returns, after which the application terminates. Every check comes before
 * the launch, so each failure goes through refuse and answers 2 with nothing launched.
 */
#include "console/UIApplicationMain.h"

#include "console/Console.h"
#include "console/LaunchOptions.h"
#include "foundation/Class.h"
#include "foundation/EndSignals.h"
#include "uikit/Application.h"
#include "uikit/ApplicationDelegate.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace ui {

namespace {

constexpr int kBadArguments = 2;

int refuse(const std::string& programName, const std::string& reason)
{
    std::cerr << programName << ": " << reason << "\n" << console::LaunchOptions::usage(programName) << std::endl;
    return kBadArguments;
}

} // namespace

int UIApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName)
{
    // A fallback name is used when argv gives no program name.
    std::string programName = argc > 0 && argv && argv[0] ? argv[0] : "zelvano";
    std::string error;
    auto options = console::LaunchOptions::parse(argc, argv, error);
    if (!options)
        return refuse(programName, error);
    if (principalClassName) {
        std::string principal = principalClassName;
        if (principal != "Application" && principal != "ui::Application")
            return refuse(programName, "no application class " + principal);
    }
    // --delegate wins over the name the process entry passes.
    const std::optional<std::string> delegateName
        = options->delegate ? options->delegate : delegateClassName ? std::optional<std::string>(delegateClassName) : std::nullopt;
    if (!delegateName)
        return refuse(programName, "no application delegate class named");
    const ns::Class* delegateClass = ns::Class::named(*delegateName);
    if (!delegateClass)
        return refuse(programName, "no class named " + *delegateName);

    // The script is opened before anything is applied or launched, so a missing file is refused
    // early.
    std::ifstream script;
    if (options->script) {
        script.open(*options->script);
        if (!script)
            return refuse(programName, "cannot read the script " + *options->script);
    }
    if (!options->apply(error))
        return refuse(programName, error);

    // The delegate is made only after the options are applied, so its construction already runs
    // with them.
    auto instance = delegateClass->alloc();
    auto delegate = std::dynamic_pointer_cast<ApplicationDelegate>(instance);
    if (!delegate)
        return refuse(programName, *delegateName + " is not an application delegate");

    // From the launch on, Ctrl-C, SIGTERM and a closed terminal end the application as `quit` does: the console
    // returns, the application terminates, and main ends the process's work.
    ns::EndSignalWatch endSignals;
    auto& application = Application::sharedApplication();
    application.launch(delegate);

    console::Console console(std::cout);
    if (options->shots)
        console.setShotsFolder(*options->shots);
    // The script is run when one is given, otherwise the terminal on standard input.
    int status = options->script ? console.runScript(script) : console.runTerminal(STDIN_FILENO);
    application.terminate();
    // Work that termination posted to the main loop runs before main returns.
    console::Console::runUntilIdle();
    return status;
}

} // namespace ui
