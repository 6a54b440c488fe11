#pragma once
// How the download engine tells the others what it did: through its delegate (the my-videos screen, not
// retained) and through its notices on the default centre (models/Notices.h). Both arrive on the main thread
// whatever thread the engine decided on: a notice posted elsewhere is carried through the main loop, and a
// change of the lists always reaches the delegate through the main loop, after the change, so that the copies
// the delegate takes then hold it.
//
// Threads: listsChanged and post on any thread; the delegate's accessors and transferFinished on the main
// thread (checked in debug builds).

#include "foundation/NoticeName.h"
#include "foundation/Object.h"

#include <memory>

class AppUpdateInfo;
class DownloadManagerDelegate;

class DownloadEngineAnnouncer : public ns::Object {
public:
    std::shared_ptr<DownloadManagerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<DownloadManagerDelegate>& delegate);

    // An item joined a list, left it or moved to another: tells the delegate on the main thread.
    void listsChanged();
    // A transfer ended whole (its request finished): tells the delegate at once.
    void transferFinished();

    // Posts the notice on the main thread: at once when called there, else through the main loop.
    static void post(ns::NoticeName<ns::NoObject> notice);
    static void post(ns::NoticeName<AppUpdateInfo> notice, const ns::Ref<AppUpdateInfo>& item);

private:
    std::weak_ptr<DownloadManagerDelegate> m_delegate;
};
