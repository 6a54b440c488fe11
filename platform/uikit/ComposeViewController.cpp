#include "uikit/ComposeViewController.h"

#include "uikit/BarButtonItem.h"
#include "uikit/NavigationItem.h"
#include "uikit/Screen.h"
#include "uikit/SystemCaption.h"

#include "device/Settings.h"
#include "foundation/SharedInstance.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

// What the phone's composer titles itself when the app gives it no title: the subject written, else "New
// Message" in the application's language.
std::string composerTitle(const ComposeForm& form)
{
    const std::string subjectCaption = systemCaption("Subject:");
    for (const auto& field : form.fields)
        if (field.caption == subjectCaption && !field.value.empty())
            return field.value;
    return systemCaption("New Message");
}

// The composer's root screen: its view shows the form (made again should a memory warning take it).
class ComposeRootController : public ViewController {
public:
    explicit ComposeRootController(std::function<ComposeForm()> form)
        : m_form(std::move(form))
    {
    }
    void loadView() override { setView(ns::alloc<ComposeFormView>()->initWithForm(Screen::mainScreen().applicationFrame(), m_form)); }
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        if (title().empty())
            setTitle(composerTitle(m_form()));
    }

private:
    std::function<ComposeForm()> m_form;
};

} // namespace

ns::Ref<ViewController> ComposeViewController::initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle)
{
    if (!NavigationController::initWithNibName(nibName, bundle))
        return nullptr;
    auto me = self<ComposeViewController>();
    auto root = ns::alloc<ComposeRootController>([weak = ns::Weak<ComposeViewController>(me)] {
        auto composer = weak.lock();
        return composer ? composer->composedForm() : ComposeForm {};
    })->init();
    auto item = root->navigationItem();
    item->setLeftBarButtonItem(ns::alloc<BarButtonItem>()->initWithTitle(systemCaption("Cancel"), BarButtonItemStyle::Bordered,
        Action(me, &ComposeViewController::cancel)));
    item->setRightBarButtonItem(ns::alloc<BarButtonItem>()->initWithTitle(systemCaption("Send"), BarButtonItemStyle::Done,
        Action(me, &ComposeViewController::send)));
    setViewControllers({ root }, false);
    return me;
}

bool ComposeViewController::deviceAllows(std::string_view settingKey)
{
    ns::Value setting = device::Settings::shared().value(settingKey);
    return setting.isNull() || setting.boolValue();
}

namespace {

// The composers presented now, each with the controller that presented it, which it keeps alive (see the
// header). A process-wide record rather than a member of the composer: a composer holding its presenter, which
// holds it, would make a cycle that a composer never dismissed (a test's reset) leaves behind. Main thread only.
struct ComposerPresenters {
    std::vector<std::pair<ns::Weak<ComposeViewController>, ns::Ref<ViewController>>> entries;

    // Lets go of the presenters of composers that have gone or were dismissed since.
    void dropDismissed()
    {
        std::vector<ns::Ref<ViewController>> released; // let go after the list is consistent again
        std::erase_if(entries, [&released](auto& entry) {
            auto composer = entry.first.lock();
            if (composer && composer->presentingViewController() == entry.second)
                return false;
            released.push_back(std::move(entry.second));
            return true;
        });
    }
};

ComposerPresenters& composerPresenters()
{
    return ns::SharedInstance<ComposerPresenters>::get();
}

} // namespace

void ComposeViewController::viewWillAppear(bool animated)
{
    NavigationController::viewWillAppear(animated);
    auto& presenters = composerPresenters();
    presenters.dropDismissed();
    auto presenter = presentingViewController();
    auto me = self<ComposeViewController>();
    const bool kept = std::any_of(presenters.entries.begin(), presenters.entries.end(), [&me](const auto& entry) { return entry.first.lock() == me; });
    if (presenter && !kept)
        presenters.entries.emplace_back(me, presenter);
}

void ComposeViewController::viewDidDisappear(bool animated)
{
    NavigationController::viewDidDisappear(animated);
    composerPresenters().dropDismissed();
}

void ComposeViewController::closeWithoutDelegate()
{
    dismissViewControllerAnimated(true);
}

} // namespace ui
