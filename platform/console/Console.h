#pragma once
// The console of the simulated phone: takes commands one per line, from a person at a terminal or from a
// script, acts on the visible screen, and prints the screen as text (ScreenRenderer) when it changed.
//
// Commands ("#" starts a comment; blank lines do nothing):
//   tap TEXT | tap N     the numbered element that shows TEXT (RenderedScreen::find: its text, or its text as
//                        printed with its mark, whole, else a part of it); or element N. Only what a finger
//                        reaches is numbered (ScreenRenderer): a covered row cannot be tapped. A number
//                        that is no element's, nor in any element's text, answers "! no element N"
//   back                 pops the visible navigation stack, or dismisses the presented controller (a movie
//                        player's screen is left as `stop` leaves it); only as a finger on the back button
//                        would: under an alert, a sheet or a composer it reaches nothing and says so
//   stop                 leaves the movie player's screen in front: its player stops ("user exited"), then
//                        the screen is dismissed
//   tab N                selects tab N (1-based): the tab bar's item, or the N-th button over a hidden bar;
//                        when an alert, a sheet or a composer covers the tabs it names it, as `back` does
//   type TEXT            types into the first responder, else the first text field or search bar shown,
//                        asking its delegate; "\n" at the end presses the return (search) key
//   search               presses the return (search) key of that input
//   scroll | scroll up   drags the screen's main list (the largest scroll view a finger reaches that moves up
//                        and down) one page down or up, with the delegate calls
//   scroll left|right    flicks the front-most scroll view that is wider inside (a pager) one page sideways
//                        and lets it settle: right shows what is on the right
//   scroll N [WAY]       drags the scroll view element N is in (a row's list, a picture's pager) one page:
//                        down, up, left or right; without a way, right for a pager that only moves sideways,
//                        else down
//   slide N VALUE        drags slider N's thumb to the value as a finger would (touch down on the thumb, moves
//                        along the track, lifts), which sends the slider's control events
//   swipe N              swipes across table row N: when its table lets it be deleted, the row shows its
//                        delete button, which `tap` then presses (the table's data source commits the delete)
//   wait SECONDS         runs the main loop that long (on the installed clock: a manual clock is advanced)
//   net wifi|cellular|none   switches the simulated network
//   mail on|off          gives the phone a mail account, or takes it away (the setting "CanSendMail"): a
//                        composer already shown then fails to send
//   open URL             opens the application with the URL, as from another application
//   route URL            hands the URL to the application's two-argument URL entry alone (the route entry),
//                        as a platform without the four-argument entry does; refused as `back` is under
//                        what covers the back button (the screen would open where no way leads back)
//   shake                shakes the phone
//   home [SECONDS]       leaves the application for the phone's home screen (it resigns and enters the
//                        background), waits that long (0 by default) and comes back: it enters the
//                        foreground and becomes active
//   screen               prints the screen
//   shot FILE.png        writes the picture of the screen (ScreenPicture) to the file
//   expect TEXT [SECONDS]    runs the main loop until the screen shows TEXT (10 s by default), or a line of
//                        what the phone did itself ("(phone) opens …", "(phone) hands the share to …");
//                        otherwise prints what it shows, and the script fails
//   quit                 ends with status 0
// After each command the main loop runs until it is idle, and the screen is printed when it changed, after a
// line for each thing the phone did for the application (a share handed on), each URL the application
// handed to the phone and each notification the phone showed since. An unknown command, a bad argument or
// a tap that finds nothing prints a message and changes nothing.
//
// With a folder for pictures (setShotsFolder), the first screen a script or terminal prints and every screen
// a command changed are also written there as pictures: "000-start.png", then the command's number and
// its words ("003-tab-2.png"; letters and digits only).
//
// Main thread only (the thread that runs the main loop).

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace console {

struct RenderedScreen;
struct ScreenElement;

class Console {
public:
    enum class Outcome {
        Continue, // go on with the next command
        Quit,     // `quit`: stop with status 0
        Failed,   // an `expect` was not met: a script stops with status 1
    };

    explicit Console(std::ostream& out);

    // Runs one command line.
    Outcome execute(std::string_view line);

    // Runs the commands of a script to its end, or until `quit` (0) or a failed `expect` (1); the end of the
    // script quits with 0. Answers the exit status. In both runs an end signal (foundation/EndSignals.h) quits with
    // 0, also in the middle of a command that runs the loop (`wait`, `expect`).
    int runScript(std::istream& in);
    int runScriptText(std::string_view script);
    // Reads commands from a terminal with a prompt (TerminalInput: "\r\n" ends a line too; a line over 64 KiB
    // is dropped whole with "! line too long, dropped"). While no line is waiting the main loop runs, asleep
    // until it has work, and a screen that changed by itself is printed again, at most once a second
    // (ReprintPacer): a change within the second is printed when the second is over. What a command
    // changed is printed at once, as in a script. The end of the input quits. Answers the exit status; the
    // reader thread has ended by then.
    int runTerminal(int inputDescriptor);

    // Runs the main loop until it has nothing ready to do (tasks posted now and timers due now).
    static void runUntilIdle();
    // Runs the main loop for the seconds of clock time: a manual clock is moved on, the real clock waited.
    static void runFor(double seconds);

    // Prints the screen when it differs from what was printed last.
    void printIfChanged();
    void printScreen();

    // The folder the pictures of changed screens go to (see above); empty writes none. The folder exists.
    void setShotsFolder(std::string folder) { m_shotsFolder = std::move(folder); }

private:
    Outcome run(const std::string& command);
    Outcome tap(std::string_view argument);
    Outcome back();
    Outcome stop();
    Outcome tab(std::string_view argument);
    Outcome type(std::string_view argument);
    Outcome pressReturn();
    Outcome scroll(std::string_view argument);
    Outcome slide(std::string_view argument);
    Outcome swipe(std::string_view argument);
    // The element of the number on the screen; null, and a line saying so, when there is none.
    const ScreenElement* numberedElement(const RenderedScreen& screen, std::string_view number);
    Outcome wait(std::string_view argument);
    Outcome home(std::string_view argument);
    Outcome net(std::string_view argument);
    Outcome mail(std::string_view argument);
    Outcome open(std::string_view argument);
    Outcome route(std::string_view argument);
    // Hands the command's URL to one of the application's URL entries; a line when it is missing or refused.
    Outcome handToApplication(std::string_view command, std::string_view argument,
        const std::function<bool(const std::string&)>& entry);
    Outcome expect(std::string_view argument);
    Outcome shot(std::string_view argument);
    void reportPhoneEvents();
    // Whether the screen, or a line of the phone's own events ("(phone) opens …"), shows the text.
    bool shows(std::string_view text);
    // The first screen printed: printed, and written to the shots folder as the start.
    void printFirstScreen();
    void writeShot(const std::string& name);

    std::ostream& m_out;
    std::string m_lastPrinted;
    std::size_t m_reportedURLs = 0;
    std::size_t m_reportedActivities = 0;
    std::size_t m_reportedNotifications = 0;
    std::string m_shotsFolder;
    int m_commandNumber = 0;
};

} // namespace console
