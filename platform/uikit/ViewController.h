#pragma once
// A screen's controller with the platform's life cycle: the view is made on first use (loadView, then
// viewDidLoad), the appearance messages arrive when the controller's view enters or leaves the visible
// window (through a window's root, a navigation stack, a tab bar or a modal presentation), a memory warning
// releases a view that is not shown (then viewDidUnload), and the rotation answers say which orientations
// the controller accepts. Containers set themselves as the parent (not retained); a presented controller
// is retained by its presenter until dismissed.
//
// Initialisers are virtual so that containers and the URL navigator that make controllers from a class get
// the subclass's set-up, as on the platform; initWithNibName ignores the nib (there are none) and answers
// self. Main thread only.

#include "uikit/Geometry.h"
#include "uikit/Responder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {
class Timer;
}

namespace ui {

class View;
class NavigationItem;
class NavigationController;
class TabBarController;
class TabBarItem;
class Window;
class Bundle;

// The platform's interface orientation values.
enum class InterfaceOrientation : std::int64_t {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};
// The platform's orientation mask bits (1 << orientation value).
namespace InterfaceOrientationMask {
constexpr std::uint32_t Portrait = 1 << 1;
constexpr std::uint32_t PortraitUpsideDown = 1 << 2;
constexpr std::uint32_t LandscapeRight = 1 << 3;
constexpr std::uint32_t LandscapeLeft = 1 << 4;
constexpr std::uint32_t Landscape = LandscapeLeft | LandscapeRight;
constexpr std::uint32_t All = Portrait | PortraitUpsideDown | Landscape;
constexpr std::uint32_t AllButUpsideDown = Portrait | Landscape;
}

// The platform's modal transition styles and view-animation transitions.
enum class ModalTransitionStyle : std::int64_t { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };
enum class ViewAnimationTransition : std::int64_t { None = 0, FlipFromLeft = 1, FlipFromRight = 2, CurlUp = 3, CurlDown = 4 };

class ViewController : public Responder {
public:
    // Seconds an animated transition (push, pop, presentation) takes before its did-messages arrive.
    static constexpr double kTransitionDuration = 0.35;

    ViewController();
    ~ViewController() override;

    // The designated initialiser (the nib name and bundle are kept but nothing is loaded from them).
    virtual ns::Ref<ViewController> initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle);
    ns::Ref<ViewController> init() { return initWithNibName(std::nullopt, nullptr); }

    // The view, loaded on first use.
    ns::Ref<View> view();
    void setView(const ns::Ref<View>& view);
    bool isViewLoaded() const { return m_view != nullptr; }
    // Makes the view; the default is a plain view of the screen's application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewDidUnload() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Releases the view when it is not in a window (then viewDidUnload).
    virtual void didReceiveMemoryWarning();
    // Whether the view is in a window and the controller got viewDidAppear without a later viewWillDisappear.
    bool isAppeared() const { return m_appeared; }

    // Rotation.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation);
    virtual bool shouldAutorotate() { return true; }
    virtual std::uint32_t supportedInterfaceOrientations() { return InterfaceOrientationMask::AllButUpsideDown; }
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation orientation, double duration) {}
    virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation, double duration) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation) {}
    InterfaceOrientation interfaceOrientation() const { return m_interfaceOrientation; }
    void setInterfaceOrientation(InterfaceOrientation orientation) { m_interfaceOrientation = orientation; }

    // Title and bar items. Setting the title also sets the navigation item's title.
    const std::string& title() const { return m_title; }
    virtual void setTitle(const std::string& title);
    ns::Ref<NavigationItem> navigationItem();
    ns::Ref<TabBarItem> tabBarItem();
    void setTabBarItem(const ns::Ref<TabBarItem>& item) { m_tabBarItem = item; }
    bool hidesBottomBarWhenPushed = false;
    bool wantsFullScreenLayout = false;
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated) { m_editing = editing; }

    // Containment.
    ns::Ref<ViewController> parentViewController() const { return m_parent.lock(); }
    void setParentViewController(const ns::Ref<ViewController>& parent) { m_parent = parent; }
    // The nearest navigation or tab bar controller among this controller and its parents.
    ns::Ref<NavigationController> navigationController() const;
    ns::Ref<TabBarController> tabBarController() const;
    const std::vector<ns::Ref<ViewController>>& childViewControllers() const { return m_children; }
    virtual void addChildViewController(const ns::Ref<ViewController>& child);
    void removeFromParentViewController();

    // Modal presentation. The presented controller's view covers the window; the presenter keeps it until
    // it is dismissed. Completion runs through the main loop once the transition is over.
    void presentViewController(const ns::Ref<ViewController>& controller, bool animated, std::function<void()> completion = {});
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    void presentModalViewController(const ns::Ref<ViewController>& controller, bool animated) { presentViewController(controller, animated); }
    void dismissModalViewControllerAnimated(bool animated) { dismissViewControllerAnimated(animated); }
    ns::Ref<ViewController> presentedViewController() const { return m_presented; }
    ns::Ref<ViewController> modalViewController() const { return m_presented; }
    ns::Ref<ViewController> presentingViewController() const { return m_presenting.lock(); }
    ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;

    // The controller whose screen the user sees when this one is shown: for containers their visible
    // child, then any controller presented on top.
    virtual ns::Ref<ViewController> visibleViewController();

    // Called by containers and windows as the view enters or leaves the visible window; they keep the
    // appeared state so that a controller never gets two appearances in a row.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    ns::Ref<Responder> nextResponder() const override;

protected:
    // Whether the view is shown or on its way in (between will- and did-appear): what a container asks
    // before it sends appearance messages to a child that comes or goes.
    bool isShownOrAppearing() const
    {
        return m_transition == Transition::None ? m_appeared : m_transition == Transition::Appearing;
    }
    // Runs finish now, or through the main loop after kTransitionDuration when animated. A transition
    // of this controller still under way is finished first, so that did-messages never go missing.
    void runTransition(bool animated, std::function<void()> finish);
    void finishPendingTransition();
    // For a container that swaps the child it shows: the outgoing child is told it goes and the incoming
    // one that it comes (the begin, then the end of their transitions). Either may be null.
    static void beginChildSwap(const ns::Ref<ViewController>& outgoing, const ns::Ref<ViewController>& incoming, bool animated);
    static void endChildSwap(const ns::Ref<ViewController>& outgoing, const ns::Ref<ViewController>& incoming);
    // Takes the outgoing child's view (when loaded) out of this controller's view.
    void removeChildView(const ns::Ref<ViewController>& outgoing);

private:
    // The window this controller's screen is shown in: its view's, its presenter's, else the key window.
    ns::Ref<Window> presentationWindow() const;

    ns::Ref<View> m_view;
    std::string m_title;
    ns::Ref<NavigationItem> m_navigationItem;
    ns::Ref<TabBarItem> m_tabBarItem;
    ns::Weak<ViewController> m_parent;
    std::vector<ns::Ref<ViewController>> m_children;
    ns::Ref<ViewController> m_presented;
    ns::Weak<ViewController> m_presenting;
    InterfaceOrientation m_interfaceOrientation = InterfaceOrientation::Portrait;
    bool m_editing = false;
    bool m_appeared = false;
    enum class Transition { None, Appearing, Disappearing } m_transition = Transition::None;
    bool m_transitionAnimated = false;
    ns::Ref<ns::Timer> m_pendingTransition;
};

} // namespace ui
