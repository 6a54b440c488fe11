/*
 * Builds the test scene for the cached-videos pane and the helpers the tests use on it. The
 * constructor makes a 320 x 480 window with a plain controller as its root, then adds a
 * DownloadedTableView to that controller's view with the fake screen as its parent. The item
 * helpers go through the engine's lists by way of my_videos_tests. The reading helpers walk only
 * visible views, and reload and tapRow measure their effect by comparing counts taken before and
 * after the call.
 */
#include "CachedVideosPaneFixture.h"

#include "MyVideosEngineLists.h"

#include "downloads/DownloadManager.h"
#include "models/AppUpdateInfo.h"
#include "uikit/Label.h"
#include "uikit/ViewDescription.h"
#include "uikit/View.h"


namespace cached_pane_tests {

CachedVideosPaneFixture::CachedVideosPaneFixture()
{
    window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(ui::Rect(0, 0, 320, 480)));
    // The screen's controller must exist before setParentController and addSubview, because the
    // fake screen's parentViewController dereferences it.
    screen->controller = ns::alloc<ui::ViewController>()->init();
    window->setRootViewController(screen->controller);
    window->makeKeyAndVisible();
    pane = std::static_pointer_cast<DownloadedTableView>(ns::alloc<DownloadedTableView>()->initWithFrame(ui::Rect(0, 39, 320, 394)));
    pane->setParentController(screen);
    screen->controller->view()->addSubview(pane);
}

CachedVideosPaneFixture::~CachedVideosPaneFixture()
{
    // The screens go before the shared instances are reset.
    pane = nullptr;
    window = nullptr;
    screen = nullptr;
}

ns::Ref<AppUpdateInfo> CachedVideosPaneFixture::makeItem(std::uint64_t appId, std::int32_t state)
{
    auto made = storedVideo(appId);
    made->appName = "video " + std::to_string(appId);
    made->setState(state);
    return made;
}

void CachedVideosPaneFixture::putLocal(const ns::Ref<AppUpdateInfo>& item)
{
    my_videos_tests::cacheItem(item);
}

void CachedVideosPaneFixture::dropLocal(const ns::Ref<AppUpdateInfo>& item)
{
    my_videos_tests::uncacheItem(item);
}

bool CachedVideosPaneFixture::installingAtHead(const ns::Ref<AppUpdateInfo>& item)
{
    const auto installing = DownloadManager::getInstance().installingItems();
    // Only the front of the installing list counts, and an empty list answers false.
    return !installing.empty() && installing.front() == item;
}

bool CachedVideosPaneFixture::isCached(const ns::Ref<AppUpdateInfo>& item)
{
    return my_videos_tests::holds(DownloadManager::getInstance().localItems(), item);
}

namespace {

    void collectReading(const ui::View& view, std::vector<std::string>& texts)
    {
        // A hidden view adds no texts, and neither do its subviews.
        if (view.isHidden())
            return;
        const ui::ViewDescription description = view.describe();
        for (const auto& element : description.elements) {
            if (!element.text.empty())
                texts.push_back(element.text);
        }
        // When a description marks its children Skip, the walk keeps that view's own texts but
        // does not descend into its subviews.
        if (description.children == ui::ChildrenReading::Skip)
            return;
        for (const auto& subview : view.subviews())
            collectReading(*subview, texts);
    }

} // namespace

std::vector<std::string> CachedVideosPaneFixture::reading(const ns::Ref<ui::View>& view)
{
    std::vector<std::string> texts;
    if (view)
        collectReading(*view, texts);
    return texts;
}

int CachedVideosPaneFixture::reload()
{
    // The answer is the growth of screen->switches, so a count of 3 before and 4 after answers 1.
    const int before = screen->switches;
    pane->loadedTableReload();
    pane->layoutIfNeeded();
    return screen->switches - before;
}

std::string CachedVideosPaneFixture::headerText(std::int64_t section) const
{
    const auto header = pane->headerViewForSection(section);
    // A section with no header answers "". A header with no Label among its direct subviews
    // answers "(no label)", so tests can tell the two cases apart.
    if (!header)
        return {};
    for (const auto& subview : header->subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(subview))
            return label->text();
    }
    return "(no label)";
}

double CachedVideosPaneFixture::headerHeight(std::int64_t section) const
{
    return pane->rectForHeaderInSection(section).height();
}

ns::Ref<ui::ActionSheet> CachedVideosPaneFixture::tapRow(std::int64_t section, std::int64_t row)
{
    // A sheet counts as opened only if the list of shown sheets grew, and the newest sheet is
    // taken from the back.
    const auto before = sheets().size();
    pane->tapRowAtIndexPath(ui::IndexPath { section, row });
    const auto shown = sheets();
    return shown.size() > before ? shown.back() : nullptr;
}

} // namespace cached_pane_tests
