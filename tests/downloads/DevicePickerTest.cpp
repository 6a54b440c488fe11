// The device picker of wireless sharing, opened from the cached-videos pane's "无线分享": it lists nothing
// on the simulated phone's network and closes on "取消" without sharing; the rows it shows for the services
// it is given; choosing one hands the service to its caller, and the pane then marks the item for sharing.

#include "CachedVideosPaneFixture.h"

#include "downloads/screens/AlertTableView.h"
#include "downloads/screens/AlertTableViewDelegate.h"
#include "foundation/RunLoop.h"
#include "models/AppUpdateInfo.h"
#include "models/DownloadItemState.h"
#include "models/Notices.h"
#include "system/NetService.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/ViewDescription.h"

#include <string>
#include <vector>

namespace cached_pane_tests {

using install_tests::NoticeRecorder;

// A caller that writes down the services it is given.
class ServiceJournal : public ns::Object, public AlertTableViewDelegate {
public:
    void didSelectNSNetService(const ns::Ref<sys::NetService>& service) override { chosen.push_back(service); }
    std::vector<ns::Ref<sys::NetService>> chosen;
};

ns::Ref<sys::NetService> service(const std::string& name)
{
    return ns::alloc<sys::NetService>()->initWithDomain(AlertTableView::kServiceDomain, AlertTableView::kServiceType, name);
}

class DevicePickerTest : public CachedVideosPaneFixture {
protected:
    // Opens the picker from the sheet of a package in the local list.
    ns::Ref<AlertTableView> openPicker(const ns::Ref<AppUpdateInfo>& package)
    {
        putLocal(package);
        reload();
        auto sheet = tapRow(0, 0);
        EXPECT_TRUE(sheet);
        if (!sheet)
            return nullptr;
        sheet->tapButtonAtIndex(DownloadedTableView::kShareButton);
        const auto shown = alerts();
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<AlertTableView>(shown.back());
    }

    // Gives the picker the services and reloads its list.
    static void showServices(const ns::Ref<AlertTableView>& picker, AlertTableView::ServiceList services)
    {
        picker->setServices(std::move(services));
        picker->myTableView()->reloadData();
        picker->myTableView()->layoutIfNeeded();
    }
};

TEST_F(DevicePickerTest, ThePickerListsNothingAndCancelClosesItWithoutSharing)
{
    NoticeRecorder notices({ notice::kShareStart });
    auto picker = openPicker(makeItem(1, DownloadItemStateLocalPackage));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title, "选择设备");
    EXPECT_EQ(picker->buttonTitles(), std::vector<std::string> { "取消" });
    EXPECT_EQ(picker->caller().get(), static_cast<AlertTableViewDelegate*>(pane.get()));
    EXPECT_EQ(picker->myTableView()->frame(), ui::Rect(11, 50, 261, 164));

    // Whatever the browser has to report by now changes nothing.
    ns::RunLoop::main()->runPending();
    picker->myTableView()->reloadData();
    EXPECT_EQ(picker->myTableView()->numberOfRowsInSection(0), 0);

    ASSERT_TRUE(picker->tapButtonAtIndex(0));
    EXPECT_TRUE(alerts().empty());
    advance(ui::ChoiceView::kAnimationDuration);
    EXPECT_TRUE(notices.notices().empty());
}

TEST_F(DevicePickerTest, ARowShowsTheDeviceOfAThreePartServiceName)
{
    auto picker = ns::alloc<AlertTableView>()->initWithCaller(ns::alloc<ServiceJournal>());
    const struct {
        const char* name;
        const char* text;
        const char* image; // "" for none
    } cases[] = {
        { "Tom|1|iPhone", "Tom", "iPhone.png" },
        { "Ann|x|iPod touch", "Ann", "iPhone.png" },
        { "Pad|2|iPad", "Pad", "iPad.png" },
        { "Mac|3|Macmini|more", "Mac", "iPad.png" },
        { "Tom|iPhone", "", "" },
        { "Tom", "", "" },
    };
    // Each row in turn, and every row after the first in a row the list shows again.
    for (const auto& c : cases) {
        showServices(picker, { service(c.name) });
        auto cell = picker->myTableView()->cellForRowAtIndexPath(ui::IndexPath { 0, 0 });
        ASSERT_TRUE(cell) << c.name;
        EXPECT_EQ(cell->reuseIdentifier(), "ABC");
        EXPECT_EQ(cell->textLabel()->text(), c.text) << c.name;
        EXPECT_EQ(ui::imageNameOf(cell->imageView()->image()), c.image) << c.name;
        EXPECT_EQ(cell->textLabel()->font()->pointSize(), 16);
        EXPECT_TRUE(cell->textLabel()->font()->isBold());
    }

    // A removed service leaves the list.
    auto first = service("A|1|iPhone");
    auto second = service("B|2|iPad");
    showServices(picker, { first, second });
    picker->didRemoveService(picker->browser(), first, false);
    EXPECT_EQ(picker->services(), AlertTableView::ServiceList { second });
    EXPECT_EQ(picker->myTableView()->numberOfRowsInSection(0), 1);
}

TEST_F(DevicePickerTest, ChoosingADeviceHandsItsServiceToTheCallerAndClosesThePicker)
{
    auto journal = ns::alloc<ServiceJournal>();
    auto picker = ns::alloc<AlertTableView>()->initWithCaller(journal);
    picker->show();
    auto device = service("Tom|1|iPhone");
    showServices(picker, { service("Ann|2|iPad"), device });
    picker->myTableView()->tapRowAtIndexPath(ui::IndexPath { 0, 1 });
    EXPECT_EQ(journal->chosen, std::vector<ns::Ref<sys::NetService>> { device });
    EXPECT_TRUE(alerts().empty()) << "the picker closed";
}

TEST_F(DevicePickerTest, AChosenDeviceMarksTheItemForSharingWhileItIsStillCached)
{
    NoticeRecorder notices({ notice::kShareStart });
    for (bool stillCached : { true, false }) {
        notices.clear();
        auto package = makeItem(stillCached ? 1 : 2, DownloadItemStateLocalPackage);
        auto picker = openPicker(package);
        ASSERT_TRUE(picker);
        showServices(picker, { service("Tom|1|iPhone") });
        if (!stillCached)
            dropLocal(package);
        picker->myTableView()->tapRowAtIndexPath(ui::IndexPath { 0, 0 });
        EXPECT_TRUE(alerts().empty());

        const auto posted = notices.named(notice::kShareStart);
        if (!stillCached) {
            EXPECT_TRUE(posted.empty()) << "an item that left the list is not shared";
            continue;
        }
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].object.asObject<AppUpdateInfo>(), package);
        dropLocal(package);
    }
}

} // namespace cached_pane_tests
