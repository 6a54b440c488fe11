#pragma once
// What the download engine tells the screens that show its lists (the my-videos screen, the tablet manager
// view). Main thread. The engine holds any number of listeners, each weakly (DownloadManager::addDelegate): a
// listener hears the engine from its addition until it is destroyed or removed.

#include "foundation/NotificationCenter.h"

class DownloadManagerDelegate {
public:
    virtual ~DownloadManagerDelegate() = default;
    // After every finished request.
    virtual void updateModal() {}
    // An item joined a list, left it or moved to another: the screen reloads from fresh copies.
    virtual void listsChanged() {}

    // Whether the listener hears the engine now.
    bool isListeningToEngine() const { return bool(m_engineListening); }

private:
    friend class DownloadEngineAnnouncer;
    // The listener's registration with the engine's listeners: it ends with the listener.
    ns::NotificationCenter::Observation m_engineListening;
};
