/*
 * Keeps child controllers in its own vector, and each rotation and appearance override calls the
 * base class first and then forward, which sends the same message to every child. Registration
 * makes the family available to lookup by class name.
 */
#include "core/CoreViewController.h"

#include "foundation/Class.h"
#include "uikit/View.h"

#include <algorithm>

namespace {
// Controllers of this family are made by class name.
const bool kCoreViewControllerDescribed = (ns::Class::of<CoreViewController>(), true);
}

// Returns null when the base init fails; otherwise the view is always replaced by a new plain view
// with the frame, so a subclass that wants another view sets it after this call.
ns::Ref<CoreViewController> CoreViewController::initWithFrame(const ui::Rect& frame)
{
    if (!ui::ViewController::init())
        return nullptr;
    setView(ns::alloc<ui::View>()->initWithFrame(frame));
    return self<CoreViewController>();
}

CoreViewController::~CoreViewController()
{
    m_childControllerArray.clear();
}

// The child goes only into this list; the base class's addChildViewController is not called. A
// null child is ignored.
void CoreViewController::addChildViewController(const ns::Ref<ui::ViewController>& child)
{
    if (child)
        m_childControllerArray.push_back(child);
}

// Only the first matching entry goes: a child added twice stays once after one removal, and an
// absent child changes nothing.
void CoreViewController::removeChildViewController(const ns::Ref<ui::ViewController>& child)
{
    auto found = std::find(m_childControllerArray.begin(), m_childControllerArray.end(), child);
    if (found != m_childControllerArray.end())
        m_childControllerArray.erase(found);
}

template <class Message>
void CoreViewController::forward(Message message)
{
    // A copy is walked, so a child that adds or removes children while handling a message changes
    // only later messages.
    for (const auto& child : std::vector<ns::Ref<ui::ViewController>>(m_childControllerArray))
        message(*child);
}

void CoreViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration)
{
    ui::ViewController::willRotateToInterfaceOrientation(orientation, duration);
    forward([&](ui::ViewController& child) { child.willRotateToInterfaceOrientation(orientation, duration); });
}

void CoreViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation fromOrientation)
{
    ui::ViewController::didRotateFromInterfaceOrientation(fromOrientation);
    forward([&](ui::ViewController& child) { child.didRotateFromInterfaceOrientation(fromOrientation); });
}

void CoreViewController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration)
{
    ui::ViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    forward([&](ui::ViewController& child) { child.willAnimateRotationToInterfaceOrientation(orientation, duration); });
}

void CoreViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    forward([&](ui::ViewController& child) { child.viewWillAppear(animated); });
}

void CoreViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    forward([&](ui::ViewController& child) { child.viewDidAppear(animated); });
}

void CoreViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    forward([&](ui::ViewController& child) { child.viewWillDisappear(animated); });
}

void CoreViewController::viewDidDisappear(bool animated)
{
    ui::ViewController::viewDidDisappear(animated);
    forward([&](ui::ViewController& child) { child.viewDidDisappear(animated); });
}
