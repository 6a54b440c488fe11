// Showing the catalogue's film list page after page, then scrolling it. Ten pages of 40 rows (400) load one
// after another through PlayerObjectDataSource in a framework TableViewController (rows as tall as their
// cells say, as in the catalogue) whose view fills a 320 x 480 window; the rows get their cells from the
// catalogue's own cell mapping, and the index is the in-process local services' one, over loopback.
//
// The cost of showing a page is the time from the model's finished load of that page to the table having
// rebuilt its rows and laid out its visible cells: the data source's tableViewDidLoadModel, the table's
// reload and a layout pass of the window. A model delegate added before the controller starts the clock and
// one added after it stops it, so the transfer and the reading of the reply are not in it. The table keeps
// its cells from page to page, as on the phone. Page 2 and page 10 are both pages added below the rows
// already shown, so their ratio shows what grows with those rows (page 1 replaces the whole list):
//   BM_ShowPage1   each iteration loads the first page again and times its showing;
//   BM_ShowPage2   each iteration loads the first page and the second and times the showing of the second;
//   BM_ShowPage10  each iteration loads the first page and nine more and times the showing of the tenth.
// BM_ScrollToBottom opens a new list in each iteration, loads ten pages, then drags from the top to the very
// end in steps of one finger move and times that; it counts the cells the list made (the catalogue's row
// cell, subclassed here only to count) and the most rows seen at once.
//
// The fixture's films fill only a few whole pages, so the index is reached through a small loopback relay
// that hands every request on to the local services unchanged except for its "start", which wraps around
// those whole pages: page n shows the films of page ((n - 1) mod whole pages) + 1, every page a full 40.
//
// After the table it prints the median cost of showing each page in the ten-page runs and the ratio page 10
// / page 2 of those medians (the target; the two pages' showings alternate, so a busy machine slows both
// alike), the same ratio of the benchmarks' median times, and the cells made against the rows visible.

#include "BenchmarkRatio.h"

#include "catalogue/CatalogueCellMapping.h"
#include "catalogue/PagedIndexRequestModel.h"
#include "catalogue/PlayerObjectDataSource.h"
#include "catalogue/PlayerObjectModel.h"
#include "catalogue/TableStarImageItemCell.h"
#include "device/Settings.h"
#include "foundation/Class.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "foundation/SharedInstance.h"
#include "framework/ModelDelegate.h"
#include "framework/TableViewController.h"
#include "framework/TableViewDataSource.h"
#include "localservices/LocalServices.h"
#include "localservices/RequestHead.h"
#include "localservices/VideoCatalogue.h"
#include "uikit/TableView.h"
#include "uikit/Window.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kPages = 10;
constexpr std::uint64_t kRowsPerPage = PagedIndexRequestModel::kResultsPerPage;
constexpr int kSessions = 20;
constexpr int kScrollSessions = 3;
constexpr int kRepetitions = 5;
constexpr double kLoadLimitSeconds = 20;

// How many whole catalogue pages the fixture's films fill (the film page asks for asset type 10, type 0).
std::uint64_t fixtureFilmPages()
{
    std::uint64_t films = 0;
    for (const auto& document : localservices::VideoCatalogue::shared().documents()) {
        const auto* assetType = document.field("assetType");
        const auto* type = document.field("type");
        if (assetType && assetType->value == "10" && type && type->value == "0")
            ++films;
    }
    return films / kRowsPerPage;
}

// The index's address for the film list: a loopback listener that hands each request to the local services
// with its "start" taken modulo the documents of the whole pages, and hands the reply back unchanged. One
// connection at a time on a thread of its own; start, stop and the destructor from one thread.
class WrappingIndexRelay {
public:
    WrappingIndexRelay() = default;
    ~WrappingIndexRelay() { stop(); }
    WrappingIndexRelay(const WrappingIndexRelay&) = delete;
    WrappingIndexRelay& operator=(const WrappingIndexRelay&) = delete;

    [[nodiscard]] bool start(int upstreamPort, std::uint64_t startSpan)
    {
        int wake[2];
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof(address);
        if (startSpan == 0 || listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || listen(listener, SOMAXCONN) != 0
            || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || pipe2(wake, O_CLOEXEC) != 0) {
            std::fprintf(stderr, "index relay: cannot listen on 127.0.0.1: %s\n", std::strerror(errno));
            if (listener >= 0)
                close(listener);
            return false;
        }
        m_listener = listener;
        m_wakeRead = wake[0];
        m_wakeWrite = wake[1];
        m_port = ntohs(address.sin_port);
        m_upstreamPort = upstreamPort;
        m_startSpan = startSpan;
        m_thread = std::thread([this] { serve(); });
        return true;
    }

    void stop()
    {
        if (!m_thread.joinable())
            return;
        const char stopByte = 0;
        while (write(m_wakeWrite, &stopByte, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
        for (int descriptor : { m_listener, m_wakeRead, m_wakeWrite })
            close(descriptor);
        m_listener = m_wakeRead = m_wakeWrite = -1;
    }

    std::string baseAddress() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // The request target with the number after "start=" taken modulo the span.
    static std::string wrappedTarget(std::string target, std::uint64_t span)
    {
        for (const char* key : { "?start=", "&start=" }) {
            const auto at = target.find(key);
            if (at == std::string::npos)
                continue;
            const auto first = at + std::strlen(key);
            const auto last = target.find_first_not_of("0123456789", first);
            const std::string digits = target.substr(first, last == std::string::npos ? std::string::npos : last - first);
            if (digits.empty())
                break;
            target.replace(first, digits.size(), std::to_string(std::stoull(digits) % span));
            break;
        }
        return target;
    }

private:
    static constexpr int kWaitMilliseconds = 5000;
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

    static sockaddr_in loopback(int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        return address;
    }

    static bool sendAll(int descriptor, std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    void serve()
    {
        for (;;) {
            pollfd waits[2] = { { m_listener, POLLIN, 0 }, { m_wakeRead, POLLIN, 0 } };
            if (poll(waits, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (waits[1].revents != 0)
                return;
            const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            relay(connection);
            close(connection);
        }
    }

    void relay(int connection) const
    {
        const auto head = localservices::readRequestHead(connection, kMaxHeaderBytes, kWaitMilliseconds);
        if (!head)
            return;
        const std::string& request = *head;
        // "GET <target> HTTP/1.1": only the target is handed on; the reply then ends with the connection.
        const auto targetStart = request.find(' ');
        const auto targetEnd = targetStart == std::string::npos ? std::string::npos : request.find(' ', targetStart + 1);
        if (targetEnd == std::string::npos)
            return;
        const std::string target = wrappedTarget(request.substr(targetStart + 1, targetEnd - targetStart - 1), m_startSpan);

        const int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(m_upstreamPort);
        if (upstream < 0 || connect(upstream, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
            || !sendAll(upstream, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")) {
            if (upstream >= 0)
                close(upstream);
            return;
        }
        for (;;) {
            pollfd wait { upstream, POLLIN, 0 };
            if (poll(&wait, 1, kWaitMilliseconds) <= 0)
                break;
            char buffer[16 * 1024];
            const ssize_t received = recv(upstream, buffer, sizeof(buffer), 0);
            if (received <= 0 || !sendAll(connection, std::string_view(buffer, static_cast<std::size_t>(received))))
                break;
        }
        close(upstream);
    }

    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    int m_port = 0;
    int m_upstreamPort = 0;
    std::uint64_t m_startSpan = 0;
    std::thread m_thread;
};

// The catalogue's row cell, counting the cells made (main thread).
class CountedStarImageItemCell : public TableStarImageItemCell {
public:
    inline static std::int64_t made = 0;

    ns::Ref<ui::TableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override
    {
        ++made;
        return TableStarImageItemCell::initWithStyle(style, reuseIdentifier);
    }
};

// The catalogue's cell mapping, as CatalogueCellMapping::install() sets it, with its row cell counted.
void installCountedCatalogueCells()
{
    // Looked up once, so that the swap adds no lookup of its own to the rows' height questions.
    static ns::Class* const kRowCell = &ns::Class::of<TableStarImageItemCell>();
    static ns::Class* const kCountedRowCell = &ns::Class::of<CountedStarImageItemCell>();
    fw::TableViewDataSource::setCellClassMapper([](const ns::Ref<ui::TableView>&, const ns::Ref<ns::Object>& object) {
        ns::Class* cellClass = CatalogueCellMapping::cellClassForObject(object);
        return cellClass == kRowCell ? kCountedRowCell : cellClass;
    });
}

// A model delegate that only reports a finished load.
class FinishedLoadMark : public ns::Object, public fw::ModelDelegate {
public:
    std::function<void()> onFinish;

    void modelDidFinishLoad(const ns::Ref<fw::Model>&) override
    {
        if (onFinish)
            onFinish();
    }
};

// One catalogue film list on screen: its window, controller and data source, and the clock of its showings.
class CatalogueList {
public:
    CatalogueList()
    {
        m_dataSource = ns::alloc<PlayerObjectDataSource>()->initWithSearchQuery("film");
        m_controller = ns::alloc<fw::TableViewController>()->initWithStyle(ui::TableViewStyle::Plain);
        m_controller->variableHeightRows = true;
        m_window = ns::alloc<ui::Window>();
        m_window->initWithFrame(ui::Rect(0, 0, 320, 480));

        // Told before the controller: the clock starts when the model has its page.
        m_startMark = ns::alloc<FinishedLoadMark>();
        m_startMark->onFinish = [this] { m_finishedAt = std::chrono::steady_clock::now(); };
        model()->addDelegate(m_startMark);
        m_controller->setDataSource(m_dataSource);
        // Told after the controller: the rows are rebuilt and the table reloaded; a layout pass follows.
        m_endMark = ns::alloc<FinishedLoadMark>();
        m_endMark->onFinish = [this] {
            m_window->layoutIfNeeded();
            m_lastShowSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_finishedAt).count();
        };
        model()->addDelegate(m_endMark);
    }

    ~CatalogueList()
    {
        model()->cancel();
        model()->removeDelegate(m_startMark);
        model()->removeDelegate(m_endMark);
        m_window->setRootViewController(nullptr);
    }

    CatalogueList(const CatalogueList&) = delete;
    CatalogueList& operator=(const CatalogueList&) = delete;

    // Shows the list, which loads its first page as it appears; false when the page did not come.
    [[nodiscard]] bool open()
    {
        m_window->makeKeyAndVisible();
        m_window->setRootViewController(m_controller);
        return waitForRows(kRowsPerPage);
    }

    // Loads the first page again (more false) or the next one; false when its rows did not come.
    [[nodiscard]] bool loadPage(bool more)
    {
        const std::size_t wanted = more ? m_dataSource->items.size() + kRowsPerPage : kRowsPerPage;
        model()->load(fw::kURLRequestCachePolicyDefault, more);
        return waitForRows(wanted);
    }

    double lastShowSeconds() const { return m_lastShowSeconds; }
    std::size_t rowCount() const { return m_dataSource->items.size(); }
    ns::Ref<ui::TableView> table() const { return m_controller->tableView(); }

private:
    ns::Ref<PlayerObjectModel> model() const { return m_dataSource->searchappstoreModel(); }

    bool waitForRows(std::size_t rows)
    {
        const auto current = model();
        return ns::RunLoop::main()->spinUntil(
                   [&] { return !current->isLoading() && m_dataSource->items.size() >= rows; }, kLoadLimitSeconds)
            && m_dataSource->items.size() == rows;
    }

    ns::Ref<PlayerObjectDataSource> m_dataSource;
    ns::Ref<fw::TableViewController> m_controller;
    ns::Ref<ui::Window> m_window;
    ns::Ref<FinishedLoadMark> m_startMark;
    ns::Ref<FinishedLoadMark> m_endMark;
    std::chrono::steady_clock::time_point m_finishedAt;
    double m_lastShowSeconds = 0;
};

// The list the page benchmarks share, so that its table keeps its cells from one iteration to the next.
std::unique_ptr<CatalogueList>& sharedList()
{
    static std::unique_ptr<CatalogueList> list;
    return list;
}

// The cost of showing each page, one list per BM_ShowPage10 iteration.
std::vector<std::vector<double>>& pageCostSamples()
{
    static std::vector<std::vector<double>> samples(kPages);
    return samples;
}

// The shared list, opened on first use; null (with the benchmark skipped) when it cannot be.
CatalogueList* openSharedList(benchmark::State& state)
{
    auto& list = sharedList();
    if (!list) {
        list = std::make_unique<CatalogueList>();
        if (!list->open()) {
            state.SkipWithError("the first page did not load");
            list.reset();
        }
    }
    return list.get();
}

// Loads the first page and the nine after it, noting the cost of showing each; false when one did not come.
bool loadTenPages(CatalogueList& list, std::vector<double>* costs)
{
    for (int page = 1; page <= kPages; ++page) {
        if (!list.loadPage(page > 1))
            return false;
        if (costs)
            costs->push_back(list.lastShowSeconds());
    }
    return list.rowCount() == kPages * kRowsPerPage;
}

void BM_ShowPage1(benchmark::State& state)
{
    CatalogueList* list = openSharedList(state);
    if (!list)
        return;
    for (auto _ : state) {
        if (!list->loadPage(false)) {
            state.SkipWithError("the first page did not load");
            break;
        }
        state.SetIterationTime(list->lastShowSeconds());
    }
    state.counters["rows"] = static_cast<double>(list->rowCount());
}
BENCHMARK(BM_ShowPage1)->UseManualTime()->Iterations(kSessions)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ShowPage2(benchmark::State& state)
{
    CatalogueList* list = openSharedList(state);
    if (!list)
        return;
    for (auto _ : state) {
        if (!list->loadPage(false) || !list->loadPage(true)) {
            state.SkipWithError("two pages did not load");
            break;
        }
        state.SetIterationTime(list->lastShowSeconds());
    }
    state.counters["rows"] = static_cast<double>(list->rowCount());
}
BENCHMARK(BM_ShowPage2)->UseManualTime()->Iterations(kSessions)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ShowPage10(benchmark::State& state)
{
    CatalogueList* list = openSharedList(state);
    if (!list)
        return;
    for (auto _ : state) {
        std::vector<double> costs;
        if (!loadTenPages(*list, &costs)) {
            state.SkipWithError("ten pages did not load");
            break;
        }
        for (int page = 0; page < kPages; ++page)
            pageCostSamples()[std::size_t(page)].push_back(costs[std::size_t(page)]);
        state.SetIterationTime(costs.back());
    }
    state.counters["rows"] = static_cast<double>(list->rowCount());
}
BENCHMARK(BM_ShowPage10)->UseManualTime()->Iterations(kSessions)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_ScrollToBottom(benchmark::State& state)
{
    std::int64_t cellsMade = 0;
    std::int64_t cellsMadeScrolling = 0;
    std::size_t mostVisibleRows = 0;
    for (auto _ : state) {
        const std::int64_t before = CountedStarImageItemCell::made;
        CatalogueList list;
        if (!list.open() || !loadTenPages(list, nullptr)) {
            state.SkipWithError("ten pages did not load");
            break;
        }
        auto table = list.table();
        mostVisibleRows = table->indexPathsForVisibleRows().size();
        const std::int64_t beforeScrolling = CountedStarImageItemCell::made;

        const auto started = std::chrono::steady_clock::now();
        const double end = table->contentSize().height - table->bounds().height();
        while (table->contentOffset().y < end) {
            table->drag(ui::Point { 0, std::min(ui::ScrollView::kDragStepPoints, end - table->contentOffset().y) });
            mostVisibleRows = std::max(mostVisibleRows, table->indexPathsForVisibleRows().size());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

        const auto shown = table->indexPathsForVisibleRows();
        if (shown.empty() || shown.back().row != static_cast<std::int64_t>(list.rowCount()) - 1) {
            state.SkipWithError("the scroll did not reach the last row");
            break;
        }
        cellsMade = CountedStarImageItemCell::made - before;
        cellsMadeScrolling = CountedStarImageItemCell::made - beforeScrolling;
    }
    state.counters["cells"] = static_cast<double>(cellsMade);
    state.counters["cellsScrolling"] = static_cast<double>(cellsMadeScrolling);
    state.counters["visibleRows"] = static_cast<double>(mostVisibleRows);
}
BENCHMARK(BM_ScrollToBottom)->UseManualTime()->Iterations(kScrollSessions)->Repetitions(3)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A fresh home for the app's files, with "Application" in its path as on the phone.
const std::string& benchRoot()
{
    static const std::string kRoot = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelvano-bench-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return kRoot;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (benchRoot().empty()) {
        std::fprintf(stderr, "cannot make a folder for the app's files\n");
        return 1;
    }
    const std::string home = benchRoot() + "/Applications/CatalogueScrollBench";
    std::filesystem::create_directories(home);
    ns::Sandbox::setHomeDirectory(home);
    ns::resetSharedInstancesForTesting();

    const std::uint64_t wholePages = fixtureFilmPages();
    localservices::LocalServices services(localservices::LocalServices::Options {});
    WrappingIndexRelay relay;
    if (!services.start(0) || !relay.start(services.port(), wholePages * kRowsPerPage)) {
        std::fprintf(stderr, "cannot start the local services\n");
        return 1;
    }
    device::Settings::shared().setValue("ServicesBase", ns::Value(services.baseAddress()));
    device::Settings::shared().setValue("IndexServiceAddress", ns::Value(relay.baseAddress()));
    installCountedCatalogueCells();
    std::printf("film list of %d pages of %llu rows; the fixture's films fill %llu whole pages, which repeat\n", kPages,
        static_cast<unsigned long long>(kRowsPerPage), static_cast<unsigned long long>(wholePages));

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The list and the requests end before the servers do.
    sharedList().reset();
    ns::resetSharedInstancesForTesting();
    relay.stop();
    services.stop();
    std::error_code ignored;
    std::filesystem::remove_all(benchRoot(), ignored);

    if (!pageCostSamples().front().empty()) {
        std::printf("median cost of showing each page (us):");
        for (const auto& samples : pageCostSamples())
            std::printf(" %.1f", median(samples) * 1e6);
        std::printf("\n");
        // Pages 2 and 10 of the same lists, shown in turn, so the machine's load weighs on both alike.
        const double second = median(pageCostSamples()[1]);
        if (second > 0)
            std::printf("ratio show page 10 / show page 2 (medians of the showings above): %.2f (target: at most 1.1)\n",
                median(pageCostSamples().back()) / second);
    }
    reporter.printRatio("ratio show page 10 / show page 2 (benchmarks' median times)", "BM_ShowPage10", "BM_ShowPage2");
    const auto cells = reporter.medianCounter("cells");
    const auto scrolling = reporter.medianCounter("cellsScrolling");
    const auto visible = reporter.medianCounter("visibleRows");
    if (cells && scrolling && visible)
        std::printf("cells made for a list of %d rows scrolled top to bottom: %.0f (%.0f while scrolling); most rows "
                    "visible at once: %.0f (target: at most the visible rows plus a few)\n",
            kPages * static_cast<int>(kRowsPerPage), *cells, *scrolling, *visible);
    return 0;
}
