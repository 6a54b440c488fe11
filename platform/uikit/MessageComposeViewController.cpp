#include "uikit/MessageComposeViewController.h"

#include "uikit/BarButtonItem.h"
#include "uikit/NavigationItem.h"

#include "device/Settings.h"

namespace ui {

namespace {

// The messages sent in this process. Main thread only.
std::vector<MessageComposeViewController::Message>& sent()
{
    static std::vector<MessageComposeViewController::Message> messages;
    return messages;
}

} // namespace

bool MessageComposeViewController::canSendText()
{
    ns::Value setting = device::Settings::shared().value("CanSendText");
    return setting.isNull() || setting.boolValue();
}

std::vector<MessageComposeViewController::Message> MessageComposeViewController::sentMessages()
{
    return sent();
}

void MessageComposeViewController::resetForTesting()
{
    sent().clear();
}

ns::Ref<ViewController> MessageComposeViewController::initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle)
{
    if (!NavigationController::initWithNibName(nibName, bundle))
        return nullptr;
    auto me = self<MessageComposeViewController>();
    auto root = ns::alloc<ViewController>()->init();
    auto item = root->navigationItem();
    item->setLeftBarButtonItem(ns::alloc<BarButtonItem>()->initWithTitle("Cancel", BarButtonItemStyle::Bordered,
        Action(me, &MessageComposeViewController::cancel)));
    item->setRightBarButtonItem(ns::alloc<BarButtonItem>()->initWithTitle("Send", BarButtonItemStyle::Done,
        Action(me, &MessageComposeViewController::send)));
    setViewControllers({ root }, false);
    return me;
}

void MessageComposeViewController::cancel(const ns::Ref<ns::Object>&)
{
    finish(MessageComposeResult::Cancelled);
}

void MessageComposeViewController::send(const ns::Ref<ns::Object>&)
{
    if (!canSendText()) {
        finish(MessageComposeResult::Failed);
        return;
    }
    sent().push_back(Message { recipients, subject, body });
    finish(MessageComposeResult::Sent);
}

void MessageComposeViewController::finish(MessageComposeResult result)
{
    if (auto observer = messageComposeDelegate())
        observer->didFinishWithResult(self<MessageComposeViewController>(), result);
}

} // namespace ui
