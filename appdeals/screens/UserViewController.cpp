/*
 * Fills the statistics card in loadView from local data. The download line adds the stored rows to
 * the removed-app totals that the share screen keeps in user defaults, and the browse line sums
 * its own rows only. The third line starts at zero; load sends one request, and
 * requestDidFinishLoad rewrites that line from the first reply entry whose categoryId matches
 * kAllGenresId. m_requests follows that request through its start, end, failure or cancel.
 */
#include "appdeals/screens/UserViewController.h"

#include "appdeals/screens/AppDealsNavigation.h"
#include "appdeals/screens/TextUserStyleSheet.h"
#include "foundation/Bundle.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/ThreadCheck.h"
#include "foundation/UserDefaults.h"
#include "framework/StyledText.h"
#include "framework/StyledTextLabel.h"
#include "services/AppDealsRequests.h"
#include "storage/DBAppDownloadStat.h"
#include "storage/SQLiteResultRow.h"
#include "storage/SQLiteResultSet.h"
#include "uikit/Color.h"
#include "uikit/Font.h"
#include "uikit/Image.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"

namespace {

// The page number sent with the limited-time request.
constexpr std::int32_t kLimitedPage = 1;
// Four tab-separated spans: a grey lead, a bold green number, a grey middle and a bold green
// amount after a ¥ sign. grayText and grassText are the classes TextUserStyleSheet registers.
constexpr const char* kLineFormat = "<span class=\"grayText\">%@</span>\t<span class=\"grassText\"><b>%@</b></span>\t"
                                    "<span class=\"grayText\">%@</span>\t<span class=\"grassText\"><b>¥%@</b></span>";

std::string amountText(double amount)
{
    // Two decimals and at least three characters: 18 gives "18.00" and 0.5 gives "0.50".
    return ns::format("%3.2f", amount);
}

std::string line(const char* lead, const std::string& number, const char* middle, double amount)
{
    return ns::format(kLineFormat, lead, number, middle, amountText(amount));
}

// The sum of "lastprice" over the rows; NULL and texts that are no number count 0.
double lastPriceSum(const ns::Ref<SQLiteResultSet>& rows)
{
    double sum = 0;
    // A null result set sums to 0.
    if (rows)
        for (const auto& row : *rows)
            sum += ns::doubleValue(row->textValueAtColumnWithName("lastprice", "").value_or(""));
    return sum;
}

ns::Ref<fw::StyledTextLabel> statisticsLine(const ui::Rect& frame, const std::string& xhtml)
{
    auto label = std::static_pointer_cast<fw::StyledTextLabel>(ns::alloc<fw::StyledTextLabel>()->initWithFrame(frame));
    label->setText(fw::StyledText::textFromXHTML(xhtml, true, true));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Left);
    // Sized after the text is set, so the label fits its line rather than keeping the given
    // frame's size.
    label->sizeToFit();
    return label;
}

void addPicture(ui::View& view, const ui::Rect& frame, const char* name)
{
    auto picture = std::static_pointer_cast<ui::ImageView>(ns::alloc<ui::ImageView>()->initWithFrame(frame));
    picture->setImage(ui::Image::imageNamed(name));
    view.addSubview(picture);
}

// A count of the reply, a number or a decimal text, as a whole number.
std::int64_t wholeNumber(const ns::Value& value)
{
    // "12" gives 12, the integer 12 gives 12, the real 12.9 gives 12 (the cast truncates), and any
    // other kind of value gives 0.
    if (value.isText())
        return ns::integerValue(value.asText());
    if (value.isInteger())
        return value.asInteger();
    if (value.isReal())
        return static_cast<std::int64_t>(value.asReal());
    return 0;
}

} // namespace

UserViewController::~UserViewController()
{
    fw::StyleSheet::setGlobalStyleSheet(m_previousStyleSheet);
}

ns::Ref<ui::ViewController> UserViewController::initWithNibName(const std::optional<std::string>& nibName, const ns::Ref<ns::Object>& bundle)
{
    if (!fw::ViewController::initWithNibName(nibName, bundle))
        return nullptr;
    setTitleEx(ns::Bundle::mainBundle().localizedStringForKey("MyUser"));
    // The back button calls reply, which pops this screen.
    AppDealsNavigation::installBackButton(*this, ui::Action(self<UserViewController>(), &UserViewController::reply));
    // Saved before the replacement so that the destructor can put it back; reversing these two
    // lines would save the new sheet.
    m_previousStyleSheet = fw::StyleSheet::globalStyleSheet();
    fw::StyleSheet::setGlobalStyleSheet(ns::alloc<TextUserStyleSheet>()->init());
    return self<UserViewController>();
}

void UserViewController::setTitleEx(const std::string& text)
{
    AppDealsNavigation::setTitleEx(*this, text);
}

void UserViewController::reply()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

std::string UserViewController::appdownloadText()
{
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    auto& store = DBAppDownloadStat::instance();
    // For example, 5 stored downloads and 2 removed apps give 7; the amount likewise adds the
    // removed apps' value to the stored rows' last prices.
    const std::int64_t count = store.getDownloadCount() + defaults.integerForKey("delsharecount");
    return line("你下载了", ns::format("%d", count), "款应用节省了", lastPriceSum(store.getDownloadStat()) + defaults.doubleForKey("delsharevalue"));
}

std::string UserViewController::appbrowseText()
{
    auto& store = DBAppDownloadStat::instance();
    // Browsing has no removed-app totals to add.
    return line("你浏览了", ns::format("%d", store.getBrowseCount()), "款应用总计", lastPriceSum(store.getBrowseStat()));
}

std::string UserViewController::apptotalText(const std::string& count, const std::string& price)
{
    return line("当前限免", count, "款应用总计", ns::doubleValue(price));
}

void UserViewController::loadView()
{
    ns::checkMainThread();
    fw::ViewController::loadView();
    ui::View& root = *view();
    root.setBackgroundColor(ui::Color::fromRGB255(239, 239, 239));
    addPicture(root, ui::Rect(9, 16, 302, 236), "user_background.png");
    auto heading = std::static_pointer_cast<ui::Label>(ns::alloc<ui::Label>()->initWithFrame(ui::Rect(30, 64, 62, 17)));
    heading->setText("帐户信息");
    heading->setFont(ui::Font::systemFontOfSize(15));
    heading->setTextColor(ui::Color::whiteColor());
    heading->setBackgroundColor(ui::Color::clearColor());
    root.addSubview(heading);
    addPicture(root, ui::Rect(24, 113, 23, 23), "user_download.png");
    addPicture(root, ui::Rect(24, 159, 23, 23), "user_browse.png");
    addPicture(root, ui::Rect(24, 207, 23, 23), "user_total.png");
    root.addSubview(statisticsLine(ui::Rect(55, 114, 236, 21), appdownloadText()));
    root.addSubview(statisticsLine(ui::Rect(55, 160, 236, 21), appbrowseText()));
    // Kept so that the reply can rewrite it, and wider than the other two lines; load runs last so
    // that the label exists before any reply.
    totallabel = statisticsLine(ui::Rect(55, 208, 256, 21), apptotalText("0", "0"));
    root.addSubview(totallabel);
    load();
}

void UserViewController::viewDidUnload()
{
    fw::ViewController::viewDidUnload();
    // Released with the view; a reply that arrives while the label is null changes nothing.
    totallabel = nullptr;
}

void UserViewController::load()
{
    m_requests.sendRequest(AppDealsRequests::categoriesRead(kLimitedPage, std::static_pointer_cast<fw::URLRequestDelegate>(self<UserViewController>())));
}

void UserViewController::requestDidStartLoad(const ns::Ref<fw::URLRequest>& request)
{
    m_requests.requestDidStart(request);
}

void UserViewController::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    ns::checkMainThread();
    m_requests.requestDidEnd(request);
    // Only the first matching entry is used, after which the method returns. A categoryId sent as
    // the integer 10000 matches as well as the text "10000".
    for (const ns::Value& entry : AppDealsRequests::listInReply(request, AppDealsRequests::kCategoryListKey)) {
        const ns::Value& id = entry["categoryId"];
        const bool all = id.isText() ? id.asText() == kAllGenresId : (id.isInteger() && std::to_string(id.asInteger()) == kAllGenresId);
        if (!all)
            continue;
        // The label keeps the size it had.
        if (totallabel) {
            // A price sent as text is used as it is; any other value is turned into text with
            // description.
            const std::string price = entry["lessenPrice"].isText() ? entry["lessenPrice"].asText() : entry["lessenPrice"].description();
            totallabel->setText(fw::StyledText::textFromXHTML(apptotalText(ns::format("%ld", wholeNumber(entry["count"])), price), true, true));
        }
        return;
    }
}

void UserViewController::didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error)
{
    ns::checkMainThread();
    // The class name goes to the keeper with the error; the third line keeps its zero text.
    m_requests.requestDidFail(request, error, "UserViewController");
}

void UserViewController::requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request)
{
    m_requests.requestDidEnd(request);
}
