#pragma once
// The base of the installer's tablet panels: a plain view that knows the object owning it (not retained) and
// answers the owner's calls that a panel may take up: a reload on return to the foreground, a chosen
// platform, the owner going away and a request to come to the front. The base does nothing for any of them.
// Main thread only.

#include "uikit/View.h"

class CustomView : public ui::View {
public:
    // The owner of the panel (not retained).
    ns::Ref<ns::Object> parent() const { return m_parent.lock(); }
    void setParent(const ns::Ref<ns::Object>& parent) { m_parent = parent; }

    virtual void reloadAllWhenEnterForeground() {}
    virtual void selectPlatform(int platform) {}
    virtual void viewWillDisapper() {}
    virtual void bringSelfToSuperFront() {}

private:
    ns::Weak<ns::Object> m_parent;
};
