#pragma once
// A screen base that keeps child controllers in a list of its own and forwards the rotation and appearance
// messages to each of them, in list order, after its own handling. Adding does not check for duplicates: a
// child added twice hears every message twice. Main thread.

#include "uikit/ViewController.h"

#include <vector>

class CoreViewController : public ui::ViewController {
public:
    // Plain set-up; the view is a new plain view with the frame. Subclasses made by class name override it.
    virtual ns::Ref<CoreViewController> initWithFrame(const ui::Rect& frame);
    ~CoreViewController() override;

    const std::vector<ns::Ref<ui::ViewController>>& childControllerArray() const { return m_childControllerArray; }
    void addChildViewController(const ns::Ref<ui::ViewController>& child) override;
    void removeChildViewController(const ns::Ref<ui::ViewController>& child);
    // A hook for screens that refresh when the app returns to the foreground.
    virtual void reloadAllWhenEnterForeground() {}

    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override { return true; }
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation fromOrientation) override;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    template <class Message>
    void forward(Message message);

    std::vector<ns::Ref<ui::ViewController>> m_childControllerArray;
};
