// Showing the paged app grid page after page, then scrolling it. Twenty pages of 30 apps (600, three tiles
// to a row) arrive one after another in an AppListTableView of 1024 x 700 points in a window of that size,
// with the small tiles. A page arrives as the grid's request end hands it over (FinishRequestData with the
// feed's records), so the transfer and the reading of the feed are not in it: the cost of showing a page is
// that hand-over (ranking, the table's reload, the visible rows' icon loads) and a layout pass of the window.
// One grid serves both page benchmarks and keeps its rows from page to page, as on the phone, so page 1 and
// page 20 do the same tile work and their ratio shows what grows with the apps already shown:
//   BM_ShowPage1   each iteration shows the first page again (a refresh) and times that;
//   BM_ShowPage20  each iteration shows the first page and eighteen more, then times the twentieth.
// BM_ScrollToBottom shows twenty pages in a new grid in each iteration, then drags from the top to the very
// end in steps of one finger move and times that; it counts the grid rows (each with its three tile views)
// the table built and the most rows seen at once.
//
// After the table it prints the ratio page 20 / page 1 of the median times and the rows built against the
// rows visible.

#include "BenchmarkHome.h"
#include "BenchmarkRatio.h"

#include "appdeals/AppListTableItem.h"
#include "appdeals/AppListTableView.h"
#include "appdeals/AppTileLayout.h"
#include "core/ConfigCfgManager.h"
#include "core/ThemeInfo.h"
#include "foundation/SharedInstance.h"
#include "services/AppObject.h"
#include "uikit/TableView.h"
#include "uikit/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 20;
constexpr std::size_t kAppsPerPage = AppListTableView::kFullPageCount;
const ui::Rect kGridFrame(0, 0, 1024, 700);

// A full page of the feed's records, ids from `firstId`, without icon addresses (nothing to fetch).
std::vector<ns::Ref<AppObject>> page(int number)
{
    std::vector<ns::Ref<AppObject>> records;
    for (std::size_t i = 0; i < kAppsPerPage; ++i) {
        auto app = ns::alloc<AppObject>();
        app->AppID = 1000000 + number * static_cast<int>(kAppsPerPage) + static_cast<int>(i);
        app->Title = "App " + std::to_string(app->AppID);
        app->Price = i % 3 == 0 ? 6 : 0;
        app->OldPrice = i % 5 == 0 ? 12 : 0;
        app->CurrentVersionRateStar = static_cast<double>(i % 11) / 2;
        app->Size = "12.5 MB";
        app->UpdateDate = "20261201";
        records.push_back(app);
    }
    return records;
}

// A new grid in a window of its size, in the day theme with the small tiles.
class Grid {
public:
    Grid()
    {
        m_window = std::static_pointer_cast<ui::Window>(ns::alloc<ui::Window>()->initWithFrame(kGridFrame));
        m_grid = std::static_pointer_cast<AppListTableView>(ns::alloc<AppListTableView>()->initWithFrame(kGridFrame));
        m_window->addSubview(m_grid);
        m_window->layoutIfNeeded();
    }
    ~Grid() { m_grid->removeFromSuperview(); }
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Hands page `number` (from 0) over as its request's end would, and lays the window out.
    void show(int number)
    {
        m_grid->isRefreshData = number == 0;
        m_grid->CurrentPageNum = number;
        m_grid->FinishRequestData(page(number), 1);
        m_window->layoutIfNeeded();
    }

    ns::Ref<ui::TableView> table() const { return m_grid->appTableView; }

private:
    ns::Ref<ui::Window> m_window;
    ns::Ref<AppListTableView> m_grid;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The grid the page benchmarks share.
std::unique_ptr<Grid>& sharedGrid()
{
    static std::unique_ptr<Grid> grid;
    if (!grid)
        grid = std::make_unique<Grid>();
    return grid;
}

void BM_ShowPage1(benchmark::State& state)
{
    Grid& grid = *sharedGrid();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        grid.show(0);
        state.SetIterationTime(secondsSince(started));
    }
}
BENCHMARK(BM_ShowPage1)->UseManualTime()->Iterations(20)->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ShowPage20(benchmark::State& state)
{
    Grid& grid = *sharedGrid();
    for (auto _ : state) {
        for (int number = 0; number < kPages - 1; ++number)
            grid.show(number);
        const auto started = std::chrono::steady_clock::now();
        grid.show(kPages - 1);
        state.SetIterationTime(secondsSince(started));
    }
}
BENCHMARK(BM_ShowPage20)->UseManualTime()->Iterations(20)->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The grid rows among the table's subviews now (each holds its three tile views).
void collectRows(const ns::Ref<ui::TableView>& table, std::set<const ui::View*>& rows)
{
    for (const auto& subview : table->subviews())
        if (dynamic_cast<const AppListTableItem*>(subview.get()))
            rows.insert(subview.get());
}

void BM_ScrollToBottom(benchmark::State& state)
{
    std::size_t rowsBuilt = 0;
    std::size_t mostVisibleRows = 0;
    for (auto _ : state) {
        Grid grid;
        for (int number = 0; number < kPages; ++number)
            grid.show(number);
        const auto table = grid.table();
        std::set<const ui::View*> rows;
        collectRows(table, rows);
        mostVisibleRows = table->indexPathsForVisibleRows().size();

        const auto started = std::chrono::steady_clock::now();
        const double end = table->contentSize().height - table->bounds().height();
        while (table->contentOffset().y < end) {
            table->drag(ui::Point { 0, std::min(ui::ScrollView::kDragStepPoints, end - table->contentOffset().y) });
            collectRows(table, rows);
            mostVisibleRows = std::max(mostVisibleRows, table->indexPathsForVisibleRows().size());
        }
        state.SetIterationTime(secondsSince(started));

        const auto shown = table->indexPathsForVisibleRows();
        const auto lastRow = static_cast<std::int64_t>(kPages * kAppsPerPage / AppTileLayout::kTilesPerRow) - 1;
        if (shown.empty() || shown.back().row != lastRow) {
            state.SkipWithError("the scroll did not reach the last row");
            break;
        }
        rowsBuilt = rows.size();
    }
    state.counters["rowsBuilt"] = static_cast<double>(rowsBuilt);
    state.counters["visibleRows"] = static_cast<double>(mostVisibleRows);
}
BENCHMARK(BM_ScrollToBottom)->UseManualTime()->Iterations(3)->Repetitions(3)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::BenchmarkHome home("AppListScrollBench");
    if (!home.isReady()) {
        std::fprintf(stderr, "cannot make a folder for the app's files\n");
        return 1;
    }
    auto theme = ns::alloc<ThemeInfo>()->init();
    theme->theme = ThemeInfo::kDay;
    ConfigCfgManager::singleton().currentTheme = theme;
    ConfigCfgManager::singleton().sizemodel = 1;
    std::printf("app grid of %d pages of %zu apps, %lld to a row\n", kPages, kAppsPerPage,
        static_cast<long long>(AppTileLayout::kTilesPerRow));

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    sharedGrid().reset();
    ns::resetSharedInstancesForTesting();

    reporter.printRatio("ratio show page 20 / show page 1", "BM_ShowPage20", "BM_ShowPage1", " (target: at most 1.2)");
    const auto rows = reporter.medianCounter("rowsBuilt");
    const auto visible = reporter.medianCounter("visibleRows");
    if (rows && visible)
        std::printf("grid rows built for %d pages scrolled top to bottom: %.0f (%.0f tile views); most rows visible at "
                    "once: %.0f (target: rows built at most the rows visible plus one)\n",
            kPages, *rows, *rows * static_cast<double>(AppTileLayout::kTilesPerRow), *visible);
    return 0;
}
