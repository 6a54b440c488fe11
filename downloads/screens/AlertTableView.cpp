/*
 * Builds the device picker as an alert whose blank message room holds a table, starts a
 * local-network service search with the picker as the browser's delegate, and serves the table
 * from m_services. Each row is drawn from its service name split on "|". Choosing a row hands the
 * service to the caller and then dismisses the picker. A removal report erases that service and
 * reloads the table, and a refused search stops the browser.
 */
#include "downloads/screens/AlertTableView.h"

#include "downloads/screens/AlertTableViewDelegate.h"
#include "foundation/Text.h"
#include "foundation/ThreadCheck.h"
#include "system/NetService.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/Layer.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"

#include <algorithm>

namespace {

// Eight line breaks: the room the list takes in the alert.
constexpr const char* kDevicePickerMessage = "\n\n\n\n\n\n\n\n";
constexpr double kDevicePickerFontSize = 16;

// The parts of a service name: the device name, then the model in part 2.
constexpr std::size_t kServiceNamePartCount = 3;
constexpr std::size_t kServiceNameDevicePart = 0;
constexpr std::size_t kServiceNameModelPart = 2;

} // namespace

ns::Ref<AlertTableView> AlertTableView::initWithCaller(const ns::Ref<AlertTableViewDelegate>& caller)
{
    initWithTitle(kTitle, kDevicePickerMessage, nullptr, std::string(kCancelTitle), {});
    m_caller = caller;
    // The picker's own reference, used to make it the delegate of both the browser and the table.
    auto me = self<AlertTableView>();

    // The search starts before the table is made; only the browser's removal and refusal reports
    // are handled below.
    m_browser = ns::alloc<sys::NetServiceBrowser>()->init();
    m_browser->setDelegate(me);
    m_browser->searchForServicesOfType(kServiceType, kServiceDomain);

    // The fixed frame lies over the blank lines of the message, inside the alert.
    m_myTableView = ns::alloc<ui::TableView>()->initWithFrame(ui::Rect(11, 50, 261, 164), ui::TableViewStyle::Plain);
    m_myTableView->scrollEnabled = true;
    m_myTableView->layer()->cornerRadius = 10;
    m_myTableView->setDelegate(me);
    m_myTableView->setDataSource(me);
    addSubview(m_myTableView);
    return me;
}

std::int64_t AlertTableView::numberOfRowsInSection(const ns::Ref<ui::TableView>& tableView, std::int64_t section)
{
    // One section only, so `section` is not read; null entries count too and draw as empty rows.
    return std::int64_t(m_services.size());
}

ns::Ref<ui::TableViewCell> AlertTableView::cellForRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // The blue selection and bold 16-point font are set only when a cell is created, so a reused
    // cell keeps them.
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = ns::alloc<ui::TableViewCell>()->initWithStyle(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Blue;
        cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(kDevicePickerFontSize));
    }
    // A reused row shows nothing of the service it showed before.
    cell->textLabel()->setText({});
    cell->imageView()->setImage(nullptr);

    // A negative row wraps to a huge size_t value, fails the bound check and leaves the row empty.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= m_services.size() || !m_services[row])
        return cell;
    // For "Kitchen|7|iPhone" the row reads "Kitchen" with kPhoneImage, and "Desk|7|iPad" gets
    // kTabletImage; parts after the third are not read.
    const auto parts = ns::split(m_services[row]->name(), "|");
    if (parts.size() < kServiceNamePartCount)
        return cell;
    const std::string& model = parts[kServiceNameModelPart];
    cell->textLabel()->setText(parts[kServiceNameDevicePart]);
    cell->imageView()->setImage(ui::Image::imageNamed(model == "iPhone" || model == "iPod touch" ? kPhoneImage : kTabletImage));
    return cell;
}

void AlertTableView::didSelectRowAtIndexPath(const ns::Ref<ui::TableView>& tableView, const ui::IndexPath& indexPath)
{
    // The caller is told only for an in-range, non-null service and a set caller. The dismissal
    // runs in every case, with the cancel button's index.
    ns::checkMainThread();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < m_services.size() && m_services[row] && m_caller)
        m_caller->didSelectNSNetService(m_services[row]);
    dismissWithClickedButtonIndex(cancelButtonIndex, true);
}

void AlertTableView::didRemoveService(const ns::Ref<sys::NetServiceBrowser>& browser, const ns::Ref<sys::NetService>& service, bool moreComing)
{
    ns::checkMainThread();
    // Every entry equal to the reported service is removed. Each report reloads at once, without
    // waiting on moreComing.
    std::erase(m_services, service);
    m_myTableView->reloadData();
}

void AlertTableView::didNotSearch(const ns::Ref<sys::NetServiceBrowser>& browser, const ns::Dictionary& errorDict)
{
    // The error dictionary is not read; a null browser is left alone.
    if (browser)
        browser->stop();
}
