#pragma once
// Clearing the play history and the cached network data, as the history screen and the my-videos screen do
// it. The screen's confirmation shows "启动清理缓存" and queues "正在努力清除中..." over the status bar; a thread
// of its own reads the play-history store, empties it and the framework's URL cache, and hands its outcome to
// the main loop, where the screen drops the grid items of the rows it cleared, saves its grid and queues
// "已成功清理缓存" behind the messages still showing (each keeps its whole time), or a failure message when the
// store could not be read or kept rows it read. The store and the URL cache are safe from both threads (each serialises its
// calls); the grid, its persistence and the overlay stay on the main thread.
//
// An owner holds one PlayHistoryClearing; destroying it waits for the clearing threads it started. The
// completion runs on the main loop; it should hold its screen weakly (a screen gone by then shows nothing).

#include "foundation/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class LauncherView;
}
namespace ns {
class Thread;
}
namespace sdk {
class StatusBarOverlayDelegate;
}

class PlayHistoryClearing {
public:
    static constexpr const char* kClearedMessage = "已成功清理缓存";
    static constexpr const char* kClearingFailedMessage = "清理缓存失败";

    // What a clearing hands back: the keys of the rows it deleted, and whether it did.
    struct Outcome {
        std::vector<std::string> clearedKeys;
        bool succeeded = false;
    };
    using Completion = std::function<void(const Outcome&)>;

    PlayHistoryClearing();
    ~PlayHistoryClearing();
    PlayHistoryClearing(const PlayHistoryClearing&) = delete;
    PlayHistoryClearing& operator=(const PlayHistoryClearing&) = delete;

    // Starts a clearing thread; the completion runs on the main loop with its outcome (at once, failed, when no
    // thread could start).
    void start(Completion completion);
    // The clearing itself (on the clearing thread).
    static Outcome clear();

    // The messages over the status bar of a clearing that starts (the overlay reports to the delegate) and is
    // under way.
    static void showStarted(const ns::Ref<sdk::StatusBarOverlayDelegate>& delegate);
    static void showUnderWay();
    // The end of a screen's clearing, on the main thread: the grid (when the screen has one) drops the items of
    // the cleared rows and saves itself, and the end shows; or the failure shows.
    static void finishForGrid(const Outcome& outcome, fw::LauncherView* grid, std::string_view itemURLPrefix);

private:
    // The clearing threads started and not yet seen finished.
    std::vector<ns::Ref<ns::Thread>> m_threads;
};
