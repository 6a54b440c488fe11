/*
 * Lays out 21 genre items over three launcher pages from one table, loads the page's offer counts
 * once the view is built, and turns each reply entry into a badge on the item whose URL ends in
 * that entry's category id. A tap on a badged genre configures the shared catalogue controller of
 * the same page number and then calls reply(). The start, end and failure of each request are
 * handed to the request keeper, which holds the request while it loads.
 */
#include "appdeals/screens/CategoryViewController.h"

#include "catalogue/PlayerObjectViewController.h"
#include "foundation/Class.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/ThreadCheck.h"
#include "framework/LauncherItem.h"
#include "framework/Navigator.h"
#include "framework/URLMap.h"
#include "sdk/Analytics.h"
#include "services/AppDealsRequests.h"

namespace {

constexpr const char* kCatalogueRouteFormat = "tt://appProductView/%d";

struct Genre {
    int page;
    const char* captionKey;
    const char* imageWord;
    const char* id;
};

const Genre kGenres[] = {
    { 1, "All", "all", "10000" }, { 1, "Tool", "tool", "6002" }, { 1, "Game", "game", "6014" },
    { 1, "Pastime", "pastime", "6016" }, { 1, "Book", "book", "6018" }, { 1, "Ability", "ability", "6007" },
    { 1, "Life", "life", "6012" }, { 1, "Music", "music", "6011" }, { 1, "Social", "social", "6005" },
    { 2, "Education", "education", "6017" }, { 2, "Gps", "gps", "6010" }, { 2, "Business", "business", "6000" },
    { 2, "Photography", "photography", "6008" }, { 2, "Travel", "travel", "6003" }, { 2, "Refer", "refer", "6006" },
    { 2, "News", "news", "6009" }, { 2, "Finance", "finance", "6015" }, { 2, "Health", "health", "6013" },
    { 3, "Medical", "medical", "6020" }, { 3, "Sports", "sports", "6004" }, { 3, "Weather", "weather", "6001" },
};

// An id or a count of the reply, a number or a decimal text, as text.
std::string textOf(const ns::Value& value)
{
    // Reals are truncated toward zero, so 12.9 gives "12"; any other kind gives empty text, and an
    // empty id then matches no item.
    if (value.isText())
        return value.asText();
    if (value.isInteger())
        return std::to_string(value.asInteger());
    if (value.isReal())
        return std::to_string(static_cast<std::int64_t>(value.asReal()));
    return {};
}

} // namespace

ns::Class& CategoryViewController::routeClass()
{
    // Built once, on the first call; the route hands the page text from its path to
    // initWithAppPage:.
    static ns::Class& routed
        = ns::Class::of<CategoryViewController>().addInitialiser("initWithAppPage:", &CategoryViewController::initWithAppPage);
    return routed;
}

ns::Ref<CategoryViewController> CategoryViewController::initWithAppPage(const std::string& page)
{
    if (!initWithNibName(std::nullopt, nullptr))
        return nullptr;
    setPage(static_cast<std::int32_t>(ns::integerValue(page)));
    return self<CategoryViewController>();
}

ns::Ref<ui::ViewController> CategoryViewController::initWithNibName(const std::optional<std::string>&, const ns::Ref<ns::Object>&)
{
    if (!initLauncherScreen("CategoryEx", kPersistenceKey))
        return nullptr;
    return self<CategoryViewController>();
}

std::vector<fw::LauncherView::Page> CategoryViewController::defaultPages() const
{
    // Three pages are made up front and a genre's page number minus one is its index, so every
    // genre's page must stay between 1 and 3.
    std::vector<fw::LauncherView::Page> pages(3);
    for (const Genre& genre : kGenres)
        pages[static_cast<std::size_t>(genre.page - 1)].push_back(ns::alloc<fw::LauncherItem>()->initWithTitle(
            caption(genre.captionKey), ns::format("bundle://category_%@.png", genre.imageWord),
            std::string(kItemURLPrefix) + genre.id, false));
    return pages;
}

void CategoryViewController::loadView()
{
    ns::checkMainThread();
    // The request is sent only after the base class has built the launcher view, which the reply
    // handler needs in order to set badges.
    LauncherScreenController::loadView();
    load();
}

void CategoryViewController::load()
{
    m_requests.sendRequest(AppDealsRequests::categoriesRead(m_page, std::static_pointer_cast<fw::URLRequestDelegate>(self<CategoryViewController>())));
}

void CategoryViewController::didSelectItem(const ns::Ref<fw::LauncherView>&, const ns::Ref<fw::LauncherItem>& item)
{
    sdk::Analytics::event("appcategory", item->title());
    // A genre with no offers, or with no badge yet because the reply has not come, only logs the
    // tap.
    if (item->badgeNumber() <= 0)
        return;
    const auto object = fw::Navigator::navigator().URLMap().objectForURL(ns::format(kCatalogueRouteFormat, m_page));
    if (auto catalogue = std::dynamic_pointer_cast<PlayerObjectViewController>(object)) {
        // "All" is recognised by its caption and clears the subtitle; any other genre gets its
        // caption followed by the unit caption.
        if (item->title() == caption("All"))
            catalogue->setSubtitle(std::nullopt);
        else
            catalogue->setSubtitle(item->title() + caption("CategoryUnit"));
        catalogue->setCategory(idOfItemURL(item->URL));
    }
    reply();
}

void CategoryViewController::requestDidStartLoad(const ns::Ref<fw::URLRequest>& request)
{
    m_requests.requestDidStart(request);
}

void CategoryViewController::requestDidFinishLoad(const ns::Ref<fw::URLRequest>& request)
{
    ns::checkMainThread();
    m_requests.requestDidEnd(request);
    // A reply that arrives when there is no launcher view is dropped, after the keeper has already
    // recorded its end.
    if (!launcherView)
        return;
    for (const ns::Value& entry : AppDealsRequests::listInReply(request, AppDealsRequests::kCategoryListKey)) {
        const ns::Value* id = entry.find("categoryId");
        const ns::Value* count = entry.find("count");
        // Entries lacking either key are skipped.
        if (!id || !count)
            continue;
        // The count is read as a whole number, whether it came as a number or as a text.
        if (auto item = launcherView->itemWithURL(kItemURLPrefix + textOf(*id)))
            item->setBadgeNumber(ns::integerValue(textOf(*count)));
    }
}

void CategoryViewController::didFailLoadWithError(const ns::Ref<fw::URLRequest>& request, const std::string& error)
{
    ns::checkMainThread();
    // The class name goes to the keeper together with the request and the error.
    m_requests.requestDidFail(request, error, "CategoryViewController");
}

void CategoryViewController::requestDidCancelLoad(const ns::Ref<fw::URLRequest>& request)
{
    // A cancel is recorded as an ordinary end, with no failure handling.
    m_requests.requestDidEnd(request);
}
