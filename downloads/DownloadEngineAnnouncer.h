#pragma once
// How the download engine tells the others what it did: through its delegates (the my-videos screen, the
// tablet manager view: any number, none retained) and through its notices on the default centre
// (models/Notices.h). Both arrive on the main thread whatever thread the engine decided on: a notice posted
// elsewhere is carried through the main loop, and a change of the lists always reaches the delegates through the
// main loop, after the change, so that the copies they take then hold it.
//
// The delegates are observers of a notification centre of the announcer's own: each registration lives in its
// delegate (DownloadManagerDelegate) and ends with it, and the delegates hear each event in the order they
// were added.
//
// Threads: listsChanged and post on any thread; adding and removing a delegate and transferFinished on the
// main thread (checked in debug builds).

#include "foundation/NoticeName.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"

#include <memory>

class AppUpdateInfo;
class DownloadManagerDelegate;

class DownloadEngineAnnouncer : public ns::Object {
public:
    // The delegate hears the engine from now on, after those added before it, until it is destroyed or
    // removed; adding it again changes nothing but its place, which becomes the last.
    void addDelegate(const std::shared_ptr<DownloadManagerDelegate>& delegate);
    void removeDelegate(DownloadManagerDelegate& delegate);

    // An item joined a list, left it or moved to another: tells the delegates on the main thread.
    void listsChanged();
    // A transfer ended whole (its request finished): tells the delegates at once.
    void transferFinished();

    // Posts the notice on the main thread: at once when called there, else through the main loop.
    static void post(ns::NoticeName<ns::NoObject> notice);
    static void post(ns::NoticeName<AppUpdateInfo> notice, const ns::Ref<AppUpdateInfo>& item);

private:
    ns::NotificationCenter m_delegates;
};
