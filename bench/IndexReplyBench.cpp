// Reading one catalogue page of the video index (40 documents, the bytes the local services answer for the
// first film page) into records through the catalogue model's reply reading (XML response in feed mode,
// then the documents into PlayerObject records), against building the bare XML tree of the same bytes.
// Both include releasing what they built. After the table it prints the ratio reading / tree build of the
// run's median times.

#include "BenchmarkRatio.h"

#include "catalogue/PlayerObjectModel.h"
#include "foundation/XMLTree.h"
#include "framework/URLRequest.h"
#include "framework/URLXMLResponse.h"
#include "localservices/ServiceRequest.h"
#include "localservices/VideoCatalogue.h"
#include "localservices/VideoIndexService.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The first film page, answered by the local services' select service itself (no transport involved).
const std::string& reply()
{
    static const std::string kReply = [] {
        localservices::ServiceRequest request;
        request.path = localservices::VideoIndexService::kSelectPath;
        request.query = { { "fq", "assetType:10" }, { "fq", "type:0" },
            { "sort", "sortrate desc,lastmodifytimestamp desc,year desc" }, { "start", "0" }, { "rows", "40" } };
        const localservices::VideoIndexService service(localservices::VideoCatalogue::shared());
        return service.select(request).body;
    }();
    return kReply;
}

const ns::Data& replyData()
{
    static const ns::Data kData(reply().begin(), reply().end());
    return kData;
}

constexpr int kRepetitions = 5;

void BM_ModelReplyReading(benchmark::State& state)
{
    const ns::Data& data = replyData();
    std::size_t records = 0;
    for (auto _ : state) {
        auto model = ns::alloc<PlayerObjectModel>()->initWithSearchQuery("film");
        auto request = fw::URLRequest::requestWithURL("http://127.0.0.1/index", model);
        auto response = ns::alloc<fw::URLXMLResponse>();
        response->setFeedMode(true);
        request->setResponse(response);
        if (response->processResponse(request, data)) {
            state.SkipWithError("the reply does not read");
            break;
        }
        model->requestDidFinishLoad(request);
        records = model->appProducts().size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ModelReplyReading)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

void BM_XMLTreeBuild(benchmark::State& state)
{
    const std::string& xml = reply();
    for (auto _ : state) {
        ns::Value tree = ns::XMLTree::parse(std::string_view(xml));
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_XMLTreeBuild)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("index reply: %zu bytes, %zu documents\n", reply().size(),
        ns::XMLTree::parse(std::string_view(reply()))["result"]["doc"].count());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("ratio model reply reading / bare XML tree build", "BM_ModelReplyReading", "BM_XMLTreeBuild");
    return 0;
}
