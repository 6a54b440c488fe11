/*
 * Tests the typed layer over the notification centre. A NoticeName ties a name to the class its
 * payload object must have, and postNotice posts it on the default centre. observeNotification
 * registers an object so that a member function or a callable receives the notices. noticeObject
 * gives the payload only when the posted object has the name's class, and registrations hold their
 * object weakly.
 */
#include "foundation/NoticeName.h"
#include "foundation/ObserveNotification.h"
#include "support/FreshSharedInstances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NoticedItem : public ns::Object {
};

constexpr ns::NoticeName<NoticedItem> kItemNotice { "Item_Notice" };
// NoObject marks a notice that carries no payload object.
constexpr ns::NoticeName<ns::NoObject> kBareNotice { "Bare_Notice" };

class ListeningScreen : public ns::Object {
public:
    std::vector<std::string> heard;
    void onItem(const ns::Notification& notification)
    {
        // noticeObject answers null when the posted object is not a NoticedItem.
        heard.push_back(ns::noticeObject(kItemNotice, notification) ? "item" : "no item");
    }
    void onBare() { heard.push_back("bare"); }
};

class ObserveNotificationTest : public ::testing::Test {
protected:
    testing_support::FreshSharedInstances m_fresh;
    ns::Ref<ListeningScreen> screen = ns::alloc<ListeningScreen>();
};

TEST_F(ObserveNotificationTest, TheObjectHearsThroughItsMembersWithTheTypedPayload)
{
    const auto item = ns::alloc<NoticedItem>();
    ns::observeNotification(screen, kItemNotice, &ListeningScreen::onItem);
    // A member taking no arguments can be registered as well.
    ns::observeNotification(screen, kBareNotice, &ListeningScreen::onBare);

    ns::postNotice(kItemNotice, item);
    ns::postNotice(kBareNotice);
    // An object of another class is no payload of the notice.
    ns::NotificationCenter::defaultCenter().postNotificationName(kItemNotice.name, ns::Value(ns::alloc<ListeningScreen>()));

    // The third post carried a ListeningScreen, so onItem ran but found no item.
    EXPECT_EQ(screen->heard, (std::vector<std::string> { "item", "bare", "no item" }));
}

TEST_F(ObserveNotificationTest, TheObjectFilterIsKept)
{
    const auto mine = ns::alloc<NoticedItem>();
    ns::observeNotification(screen, kItemNotice, &ListeningScreen::onItem, ns::Value(mine));

    // The filter lets only the post of mine through; another NoticedItem is not delivered.
    ns::postNotice(kItemNotice, ns::alloc<NoticedItem>());
    ns::postNotice(kItemNotice, mine);

    EXPECT_EQ(screen->heard, std::vector<std::string> { "item" });
}

TEST_F(ObserveNotificationTest, TheRegistrationNeitherKeepsTheObjectNorOutlivesIt)
{
    int calls = 0;
    // A callable receives the observing object itself, as a reference.
    ns::observeNotification(screen, kBareNotice, [&calls](ListeningScreen&) { ++calls; });
    const ns::Weak<ListeningScreen> weak = screen;

    // The registration does not keep screen alive: the last reference goes here, and nothing is
    // called afterwards.
    screen.reset();
    EXPECT_TRUE(weak.expired());
    ns::postNotice(kBareNotice);

    EXPECT_EQ(calls, 0);
}

} // namespace
