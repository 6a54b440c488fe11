#include "console/Console.h"

#include "device/Network.h"
#include "device/Settings.h"
#include "console/ControllerChain.h"
#include "console/ReprintPacer.h"
#include "console/ScreenPicture.h"
#include "console/ScreenRenderer.h"
#include "console/TerminalInput.h"
#include "foundation/Clock.h"
#include "foundation/ManualClock.h"
#include "foundation/ProcessEnd.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/Timer.h"
#include "media/MoviePlayerViewController.h"
#include "uikit/Application.h"
#include "uikit/LocalNotification.h"
#include "uikit/ScrollView.h"
#include "uikit/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

namespace console {

namespace {

// The longest span `wait` and `expect` accept: a day, so that a slip of the keyboard cannot stall a run.
constexpr double kLongestWait = 86400;
constexpr double kDefaultExpectSeconds = 10;
// How far a manual clock moves between two looks at the screen while `expect` waits.
constexpr double kExpectStep = 0.1;
// The line of a link the phone opened itself (the app handed it to the system).
constexpr std::string_view kPhone = "(phone) ";
constexpr std::string_view kPhoneOpens = "(phone) opens ";

std::shared_ptr<ns::ManualClock> manualClock()
{
    return std::dynamic_pointer_cast<ns::ManualClock>(ns::Clock::current());
}

// A span of seconds written as a plain number, 0 to a day.
std::optional<double> secondsFrom(std::string_view text)
{
    std::string digits = ns::trimWhitespace(text);
    if (digits.empty())
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size() || !std::isfinite(value) || value < 0 || value > kLongestWait)
        return std::nullopt;
    return value;
}

// Whether the word is an element's number (digits only, not too long to be one).
bool isElementNumber(std::string_view word)
{
    return !word.empty() && word.size() < 9 && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// A text argument: as written, or the inside of double quotes around it.
std::string textArgument(std::string_view argument)
{
    std::string text = ns::trimWhitespace(argument);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

// The picture's file name for a command: its number, then its words in letters and digits, other scripts'
// letters kept as written ("003-tab-2.png", "005-tap-删除.png"); at most kLongestShotWords characters of words.
std::string shotName(int number, std::string_view command)
{
    constexpr std::size_t kLongestShotWords = 40;
    std::string words;
    std::size_t characters = 0;
    for (char c : command) {
        const auto byte = static_cast<unsigned char>(c);
        const bool continuation = (byte & 0xC0) == 0x80;
        if (!continuation && characters == kLongestShotWords)
            break;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || byte >= 0x80;
        if (plain)
            words += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (!words.empty() && words.back() != '-')
            words += '-';
        else
            continue;
        if (!continuation)
            ++characters;
    }
    while (!words.empty() && words.back() == '-')
        words.pop_back();
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d", number);
    return std::string(prefix) + (words.empty() ? "" : "-" + words) + ".png";
}

ns::Ref<ui::Window> keyWindow()
{
    return ScreenRenderer::keyWindow();
}

RenderedScreen currentScreen()
{
    return ScreenRenderer::render(keyWindow());
}

// The movie player's screen when it is the presented screen in front; null otherwise.
ns::Ref<media::MoviePlayerViewController> frontMoviePlayerScreen()
{
    return std::dynamic_pointer_cast<media::MoviePlayerViewController>(ControllerChain::of(keyWindow()).frontPresented());
}

// Refuses the command with a line naming what covers the screen, when something stands between a finger and
// the back button (an alert, a sheet, a composer, a view laid over the bar): it covers the ways out too.
bool refusedUnderCover(std::ostream& out, std::string_view command, const RenderedScreen& screen)
{
    if (screen.backCover.empty())
        return false;
    out << "! " << command << " is covered by " << screen.backCover << "\n";
    return true;
}

} // namespace

Console::Console(std::ostream& out)
    : m_out(out)
{
}

void Console::runUntilIdle()
{
    ns::RunLoop::main()->runUntilIdle();
}

void Console::runFor(double seconds)
{
    if (auto clock = manualClock()) {
        clock->advance(seconds);
        runUntilIdle();
        return;
    }
    auto loop = ns::RunLoop::main();
    bool over = false;
    auto timer = loop->postAfter(seconds, [&over] { over = true; });
    while (!over && timer && !ns::isProcessEndRequested() && loop->runOnce()) {
    }
    if (timer)
        timer->invalidate();
    runUntilIdle();
}

Console::Outcome Console::execute(std::string_view line)
{
    std::string command = ns::trimWhitespace(line);
    if (command.empty() || command.front() == '#')
        return Outcome::Continue;
    ++m_commandNumber;
    std::string printedBefore = m_lastPrinted;
    Outcome outcome = run(command);
    if (!m_shotsFolder.empty() && m_lastPrinted != printedBefore)
        writeShot(shotName(m_commandNumber, command));
    return outcome;
}

Console::Outcome Console::run(const std::string& command)
{
    std::string word = command.substr(0, command.find_first_of(" \t"));
    std::string_view argument = std::string_view(command).substr(word.size());
    std::string rest = ns::trimWhitespace(argument);

    Outcome outcome = Outcome::Continue;
    if (word == "tap")
        outcome = tap(rest);
    else if (word == "back")
        outcome = back();
    else if (word == "stop")
        outcome = stop();
    else if (word == "tab")
        outcome = tab(rest);
    else if (word == "type")
        outcome = type(argument);
    else if (word == "search")
        outcome = pressReturn();
    else if (word == "scroll")
        outcome = scroll(rest);
    else if (word == "slide")
        outcome = slide(rest);
    else if (word == "swipe")
        outcome = swipe(rest);
    else if (word == "wait")
        outcome = wait(rest);
    else if (word == "net")
        outcome = net(rest);
    else if (word == "mail")
        outcome = mail(rest);
    else if (word == "open")
        outcome = open(rest);
    else if (word == "route")
        outcome = route(rest);
    else if (word == "shake")
        ui::Application::sharedApplication().shake();
    else if (word == "home")
        outcome = home(rest);
    else if (word == "expect")
        return expect(rest);
    else if (word == "shot")
        outcome = shot(rest);
    else if (word == "screen") {
        runUntilIdle();
        printScreen();
        return Outcome::Continue;
    } else if (word == "quit")
        return Outcome::Quit;
    else {
        m_out << "! unknown command: " << word
              << " (tap, back, stop, tab, type, search, scroll, slide, swipe, wait, net, mail, open, route, shake, home, screen, shot, expect, quit)\n";
        return Outcome::Continue;
    }
    runUntilIdle();
    printIfChanged();
    return outcome;
}

Console::Outcome Console::tap(std::string_view argument)
{
    std::string text = textArgument(argument);
    if (text.empty()) {
        m_out << "! tap needs a text or a number\n";
        return Outcome::Continue;
    }
    auto screen = currentScreen();
    const ScreenElement* element = nullptr;
    if (isElementNumber(text))
        element = screen.element(std::atoi(text.c_str()));
    if (!element)
        element = screen.find(text);
    if (!element) {
        if (isElementNumber(text))
            m_out << "! no element " << text << "\n";
        else
            m_out << "! nothing to tap: " << text << "\n";
        return Outcome::Continue;
    }
    if (!element->tap) {
        m_out << "! [" << element->number << "] " << element->text << " is not tapped"
              << (element->slide ? " (slide N VALUE moves a slider)" : "") << "\n";
        return Outcome::Continue;
    }
    element->tap();
    return Outcome::Continue;
}

Console::Outcome Console::back()
{
    // The back button's finger: what covers the button takes it, as it takes a tap.
    if (refusedUnderCover(m_out, "back", currentScreen()))
        return Outcome::Continue;
    if (auto player = frontMoviePlayerScreen())
        player->leave();
    else if (!ControllerChain::of(keyWindow()).goBack())
        m_out << "! nothing to go back from\n";
    return Outcome::Continue;
}

Console::Outcome Console::stop()
{
    if (auto player = frontMoviePlayerScreen())
        player->leave();
    else
        m_out << "! no movie player to stop\n";
    return Outcome::Continue;
}

Console::Outcome Console::tab(std::string_view argument)
{
    auto screen = currentScreen();
    std::string number = ns::trimWhitespace(argument);
    std::size_t index = isElementNumber(number) ? static_cast<std::size_t>(std::atoi(number.c_str())) : 0;
    if (screen.tabs.empty()) {
        if (!refusedUnderCover(m_out, "tab", screen))
            m_out << "! no tabs on the screen\n";
        return Outcome::Continue;
    }
    if (index < 1 || index > screen.tabs.size()) {
        m_out << "! tab takes a number from 1 to " << screen.tabs.size() << "\n";
        return Outcome::Continue;
    }
    screen.tabs[index - 1]();
    return Outcome::Continue;
}

Console::Outcome Console::type(std::string_view argument)
{
    // Only the one space after the command is dropped: what follows is typed as it stands.
    std::string text(argument.starts_with(' ') || argument.starts_with('\t') ? argument.substr(1) : argument);
    bool pressesReturn = text.ends_with("\\n");
    if (pressesReturn)
        text.resize(text.size() - 2);
    auto screen = currentScreen();
    const TextInput* input = screen.typingTarget();
    if (!input) {
        m_out << "! no text field to type into\n";
        return Outcome::Continue;
    }
    if (!text.empty() && input->type)
        input->type(text);
    if (pressesReturn) {
        runUntilIdle();
        return pressReturn();
    }
    return Outcome::Continue;
}

Console::Outcome Console::pressReturn()
{
    auto screen = currentScreen();
    const TextInput* input = screen.typingTarget();
    if (!input) {
        m_out << "! no text field to press return in\n";
        return Outcome::Continue;
    }
    if (input->pressReturn)
        input->pressReturn();
    return Outcome::Continue;
}

const ScreenElement* Console::numberedElement(const RenderedScreen& screen, std::string_view number)
{
    const ScreenElement* element = screen.element(std::atoi(std::string(number).c_str()));
    if (!element)
        m_out << "! no element " << number << "\n";
    return element;
}

Console::Outcome Console::scroll(std::string_view argument)
{
    // An element's number first, when one is given: its scroll view moves.
    std::string words = ns::trimWhitespace(argument);
    std::string number;
    if (auto end = words.find_first_of(" \t"); isElementNumber(words.substr(0, end))) {
        number = words.substr(0, end);
        words = end == std::string::npos ? std::string() : ns::trimWhitespace(std::string_view(words).substr(end));
    }
    std::optional<ui::ScrollDirection> direction;
    if (words == "up")
        direction = ui::ScrollDirection::Up;
    else if (words == "down")
        direction = ui::ScrollDirection::Down;
    else if (words == "left")
        direction = ui::ScrollDirection::Left;
    else if (words == "right")
        direction = ui::ScrollDirection::Right;
    else if (!words.empty()) {
        m_out << "! scroll takes an element's number or nothing, then nothing, up, down, left or right\n";
        return Outcome::Continue;
    }
    auto screen = currentScreen();
    if (!number.empty()) {
        const ScreenElement* element = numberedElement(screen, number);
        if (!element)
            return Outcome::Continue;
        if (!element->scroll) {
            m_out << "! [" << element->number << "] " << element->text << " is in nothing that scrolls\n";
            return Outcome::Continue;
        }
        element->scroll(direction.value_or(element->scrollDirection));
    } else if (direction == ui::ScrollDirection::Left || direction == ui::ScrollDirection::Right) {
        if (!screen.scrollSideways) {
            m_out << "! nothing to scroll sideways\n";
            return Outcome::Continue;
        }
        screen.scrollSideways(direction == ui::ScrollDirection::Left);
    } else {
        if (!screen.scroll) {
            m_out << "! nothing to scroll\n";
            return Outcome::Continue;
        }
        screen.scroll(direction == ui::ScrollDirection::Up);
    }
    // What the finger let go settles a moment later, as it does on the phone: a flicked pager on its page, a
    // list dragged past its end back at the end.
    runFor(ui::ScrollView::kSettleSeconds);
    return Outcome::Continue;
}

Console::Outcome Console::slide(std::string_view argument)
{
    std::string words = ns::trimWhitespace(argument);
    auto space = words.find_first_of(" \t");
    std::string value = space == std::string::npos ? std::string() : ns::trimWhitespace(std::string_view(words).substr(space));
    char* end = nullptr;
    const double target = value.empty() ? 0 : std::strtod(value.c_str(), &end);
    if (space == std::string::npos || !isElementNumber(words.substr(0, space)) || value.empty() || end != value.c_str() + value.size()
        || !std::isfinite(target)) {
        m_out << "! slide takes a slider's number and a value (slide 5 0.3)\n";
        return Outcome::Continue;
    }
    const auto screen = currentScreen();
    const ScreenElement* element = numberedElement(screen, words.substr(0, space));
    if (!element)
        return Outcome::Continue;
    if (!element->slide) {
        m_out << "! [" << element->number << "] " << element->text << " is not a slider\n";
        return Outcome::Continue;
    }
    element->slide(target);
    return Outcome::Continue;
}

Console::Outcome Console::swipe(std::string_view argument)
{
    std::string word = ns::trimWhitespace(argument);
    if (!isElementNumber(word)) {
        m_out << "! swipe takes a row's number\n";
        return Outcome::Continue;
    }
    const auto screen = currentScreen();
    const ScreenElement* element = numberedElement(screen, word);
    if (!element)
        return Outcome::Continue;
    if (!element->swipe) {
        m_out << "! [" << element->number << "] " << element->text << " takes no swipe\n";
        return Outcome::Continue;
    }
    element->swipe();
    return Outcome::Continue;
}

Console::Outcome Console::shot(std::string_view argument)
{
    std::string path = textArgument(argument);
    if (path.empty()) {
        m_out << "! shot needs a file name\n";
        return Outcome::Continue;
    }
    runUntilIdle();
    if (!ScreenPicture::write(keyWindow(), path))
        m_out << "! cannot write the picture " << path << "\n";
    return Outcome::Continue;
}

void Console::writeShot(const std::string& name)
{
    std::string path = m_shotsFolder + "/" + name;
    if (!ScreenPicture::write(keyWindow(), path))
        m_out << "! cannot write the picture " << path << "\n";
}

void Console::printFirstScreen()
{
    printScreen();
    if (!m_shotsFolder.empty())
        writeShot("000-start.png");
}

Console::Outcome Console::wait(std::string_view argument)
{
    auto seconds = secondsFrom(argument);
    if (!seconds) {
        m_out << "! wait takes seconds, 0 to " << kLongestWait << "\n";
        return Outcome::Continue;
    }
    runFor(*seconds);
    return Outcome::Continue;
}

Console::Outcome Console::home(std::string_view argument)
{
    auto seconds = argument.empty() ? std::optional(0.0) : secondsFrom(argument);
    if (!seconds) {
        m_out << "! home takes seconds, 0 to " << kLongestWait << "\n";
        return Outcome::Continue;
    }
    ui::Application& application = ui::Application::sharedApplication();
    application.enterBackground();
    runFor(*seconds);
    application.enterForeground();
    application.becomeActive();
    return Outcome::Continue;
}

Console::Outcome Console::net(std::string_view argument)
{
    auto kind = device::Network::kindFromText(argument);
    if (!kind) {
        m_out << "! net takes wifi, cellular or none\n";
        return Outcome::Continue;
    }
    device::Network::setKind(*kind);
    return Outcome::Continue;
}

Console::Outcome Console::mail(std::string_view argument)
{
    if (argument != "on" && argument != "off") {
        m_out << "! mail takes on or off\n";
        return Outcome::Continue;
    }
    device::Settings::shared().setValue("CanSendMail", ns::Value(argument == "on"));
    return Outcome::Continue;
}

Console::Outcome Console::open(std::string_view argument)
{
    return handToApplication("open", argument, [](const std::string& address) {
        return ui::Application::sharedApplication().openURLFromOutside(address);
    });
}

Console::Outcome Console::route(std::string_view argument)
{
    // The app opens a route's screen in the front navigation stack, which under a composer is the composer's
    // own, with no way back out: under a cover the route is refused, as `back` is.
    if (refusedUnderCover(m_out, "route", currentScreen()))
        return Outcome::Continue;
    return handToApplication("route", argument, [](const std::string& address) {
        return ui::Application::sharedApplication().handleOpenURLFromOutside(address);
    });
}

Console::Outcome Console::handToApplication(
    std::string_view command, std::string_view argument, const std::function<bool(const std::string&)>& entry)
{
    std::string address = textArgument(argument);
    if (address.empty()) {
        m_out << "! " << command << " needs a URL\n";
        return Outcome::Continue;
    }
    if (!entry(address))
        m_out << "! the application did not take " << address << "\n";
    return Outcome::Continue;
}

Console::Outcome Console::expect(std::string_view argument)
{
    std::string text = ns::trimWhitespace(argument);
    double seconds = kDefaultExpectSeconds;
    if (!text.empty() && text.front() == '"') {
        auto closing = text.find('"', 1);
        if (closing == std::string::npos) {
            m_out << "! expect: the quoted text has no end\n";
            return Outcome::Failed;
        }
        std::string after = ns::trimWhitespace(std::string_view(text).substr(closing + 1));
        auto given = after.empty() ? std::optional<double>(kDefaultExpectSeconds) : secondsFrom(after);
        if (!given) {
            m_out << "! expect: bad seconds " << after << "\n";
            return Outcome::Failed;
        }
        seconds = *given;
        text = text.substr(1, closing - 1);
    } else if (auto space = text.find_last_of(" \t"); space != std::string::npos) {
        if (auto given = secondsFrom(std::string_view(text).substr(space + 1))) {
            seconds = *given;
            text = ns::trimWhitespace(std::string_view(text).substr(0, space));
        }
    }
    if (text.empty()) {
        m_out << "! expect needs a text\n";
        return Outcome::Failed;
    }

    runUntilIdle();
    bool shown = shows(text);
    if (!shown) {
        if (auto clock = manualClock()) {
            for (double waited = 0; !shown && waited < seconds; waited += kExpectStep) {
                clock->advance(std::min(kExpectStep, seconds - waited));
                runUntilIdle();
                shown = shows(text);
            }
        } else {
            auto loop = ns::RunLoop::main();
            bool over = false;
            auto timer = loop->postAfter(seconds, [&over] { over = true; });
            while (!shown && !over && timer && !ns::isProcessEndRequested() && loop->runOnce()) {
                runUntilIdle();
                shown = shows(text);
            }
            if (timer)
                timer->invalidate();
        }
    }
    // Broken off by an end signal: the run ends as for a quit.
    if (!shown && ns::isProcessEndRequested())
        return Outcome::Quit;
    if (!shown) {
        m_out << "! expected \"" << text << "\" within " << seconds << " s; the screen shows:\n";
        printScreen();
        return Outcome::Failed;
    }
    printIfChanged();
    return Outcome::Continue;
}

void Console::printScreen()
{
    m_lastPrinted = currentScreen().text;
    m_out << m_lastPrinted;
    if (!m_lastPrinted.empty() && m_lastPrinted.back() != '\n')
        m_out << '\n';
    m_out.flush();
}

void Console::printIfChanged()
{
    reportPhoneEvents();
    if (currentScreen().text != m_lastPrinted)
        printScreen();
}

bool Console::shows(std::string_view text)
{
    if (currentScreen().shows(text))
        return true;
    // What the phone did instead of the app (a store link it opened, a share it handed on) is printed, not
    // shown on the screen.
    const auto& application = ui::Application::sharedApplication();
    for (const auto& url : application.openedURLs()) {
        if ((std::string(kPhoneOpens) + url).find(text) != std::string::npos)
            return true;
    }
    for (const auto& activity : application.phoneActivities()) {
        if ((std::string(kPhone) + activity).find(text) != std::string::npos)
            return true;
    }
    return false;
}

void Console::reportPhoneEvents()
{
    auto& application = ui::Application::sharedApplication();
    // What the phone did first (a share handed on), then the links it opened for it.
    const auto& activities = application.phoneActivities();
    for (m_reportedActivities = std::min(m_reportedActivities, activities.size()); m_reportedActivities < activities.size();
         ++m_reportedActivities)
        m_out << kPhone << activities[m_reportedActivities] << "\n";
    const auto& urls = application.openedURLs();
    for (m_reportedURLs = std::min(m_reportedURLs, urls.size()); m_reportedURLs < urls.size(); ++m_reportedURLs)
        m_out << kPhoneOpens << urls[m_reportedURLs] << "\n";
    const auto& shown = application.shownLocalNotifications();
    m_reportedNotifications = std::min(m_reportedNotifications, shown.size());
    for (; m_reportedNotifications < shown.size(); ++m_reportedNotifications) {
        const auto& notification = shown[m_reportedNotifications];
        m_out << "(phone) shows a notification: " << (notification ? notification->alertBody.value_or("") : "") << "\n";
    }
}

int Console::runScript(std::istream& in)
{
    runUntilIdle();
    printFirstScreen();
    std::string line;
    // An end signal ends the script as its quit would, also in the middle of a command that runs the loop.
    while (!ns::isProcessEndRequested() && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string command = ns::trimWhitespace(line);
        if (command.empty() || command.front() == '#')
            continue;
        // Flushed before the command runs, so that a watcher of the output knows which command is under way.
        m_out << "> " << command << std::endl;
        switch (execute(command)) {
        case Outcome::Continue:
            break;
        case Outcome::Quit:
            return 0;
        case Outcome::Failed:
            return 1;
        }
    }
    return 0;
}

int Console::runScriptText(std::string_view script)
{
    std::istringstream in { std::string(script) };
    return runScript(in);
}

int Console::runTerminal(int inputDescriptor)
{
    runUntilIdle();
    printFirstScreen();
    auto loop = ns::RunLoop::main();
    // The reader wakes the main loop with an empty task when a line arrives; the loop sleeps until then, or
    // until its own work (a reply, a timer) comes.
    TerminalInput input(inputDescriptor, [loop] { loop->post([] {}); });
    ReprintPacer pacer;
    pacer.looked();
    bool prompted = false;
    for (;;) {
        // Lines run here, at the top of the loop only: never inside a command's own run of the loop (`wait`,
        // `expect`), whatever arrives meanwhile.
        while (auto line = input.next()) {
            prompted = false;
            if (line->kind == TerminalInput::Line::Kind::TooLong) {
                m_out << "! line too long, dropped\n";
                continue;
            }
            // A person at a terminal is told about a failed expect and goes on; an end signal during the command
            // ends the run as `quit` does.
            if (execute(line->text) == Outcome::Quit || ns::isProcessEndRequested())
                return 0;
            pacer.looked();
        }
        // The end of the input, or an end signal at the prompt, ends the run as `quit` does.
        if (input.ended() || ns::isProcessEndRequested()) {
            m_out << "\n";
            return 0;
        }
        if (!prompted) {
            m_out << "> " << std::flush;
            prompted = true;
        }
        loop->waitForWorkOnce();
        runUntilIdle();
        // What the work changed is shown, at most once a second; a line that came runs first, and its
        // command shows the screen.
        reportPhoneEvents();
        if (!input.hasLine() && pacer.mayLook()) {
            pacer.looked();
            if (currentScreen().text != m_lastPrinted) {
                m_out << "\n";
                printScreen();
                prompted = false;
            }
        }
    }
}

} // namespace console
