// Building the XML tree form of a catalogue page (40 documents of the video index, about 60 KB) against a
// bare expat pass over the same bytes with empty handlers. After the table it prints the ratio
// tree / bare: from the two parses taken in turn (the steadiest figure), then from separate runs (the build
// alone, and the build with the tree's release), each beside its target: building the tree is meant to cost
// at most 1.5 times the bare parse. The release has no target of its own; it is shown for what a reader
// pays in all.

#include "BenchmarkRatio.h"

#include "foundation/XMLTree.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string field(const char* type, const char* name, const std::string& value)
{
    return "      <" + std::string(type) + " name=\"" + name + "\">" + value + "</" + type + ">\n";
}

// One catalogue page as the video index answers it.
std::string makeIndexReply()
{
    static const char* const kTitles[] = { "星际穿越", "大闹天宫", "龙门飞甲", "让子弹飞", "疯狂的石头", "无间道", "霸王别姬", "英雄" };
    static const char* const kActors[] = { "刘德华/梁朝伟/黄秋生", "姜文/葛优/周润发", "张国荣/张丰毅/巩俐", "李连杰/梁朝伟/张曼玉" };
    static const char* const kRegions[] = { "大陆", "香港", "台湾", "美国" };
    const std::string introduction = "影片讲述了一群年轻人在繁华都市中追寻梦想的故事，他们经历了友情、爱情与成长的考验，"
                                     "在一次次跌倒与重新站起中找到了属于自己的人生方向。导演以细腻的镜头语言描绘了城市"
                                     "的烟火气与人物内心的挣扎，获得观众与影评人的一致好评。该片曾在多个国际电影节上获得提名，"
                                     "并以独特的叙事结构和出色的表演赢得广泛赞誉。";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n"
                      "  <lst name=\"responseHeader\">\n    <int name=\"status\">0</int>\n    <int name=\"QTime\">4</int>\n"
                      "  </lst>\n  <result name=\"response\" numFound=\"1873\" start=\"0\">\n";
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        const std::string id = std::to_string(1200400 + i);
        xml += "    <doc>\n";
        xml += field("str", "assetName", std::string(kTitles[i % 8]) + " 第" + n + "部");
        xml += field("str", "key", "film_" + id + "_0");
        xml += field("str", "personnel1", kActors[i % 4]);
        xml += field("str", "personnel2", "王家卫,陈凯歌");
        xml += field("str", "origin", kRegions[i % 4]);
        xml += field("str", "pinyin", "xingjichuanyue" + n);
        xml += field("str", "oplusPhoto", "/images/poster/2013/05/" + id + "_oplus.jpg");
        xml += field("str", "smallPhoto", "/images/poster/2013/05/" + id + "_small.jpg");
        xml += field("str", "lastmodifytime", "2013-05-0" + std::to_string(1 + i % 9) + " 12:30:45");
        xml += field("str", "introduction", introduction);
        xml += field("str", "category", "剧情,爱情,动作");
        xml += field("int", "idx", "0");
        xml += field("int", "assetType", "10");
        xml += field("int", "hd", std::to_string(i % 2));
        xml += field("int", "year", std::to_string(1995 + i % 18));
        xml += field("long", "id", id);
        xml += field("long", "itemId", std::to_string(88000000 + i));
        xml += field("long", "clickTotal", std::to_string(31415 * (i + 1)));
        xml += field("double", "vote", std::to_string(6 + i % 4) + "." + std::to_string(i % 10));
        xml += "    </doc>\n";
    }
    xml += "  </result>\n</response>\n";
    return xml;
}

const std::string& reply()
{
    static const std::string kReply = makeIndexReply();
    return kReply;
}

// What building the tree may cost against the bare parse.
constexpr const char* kBuildTarget = " (target: at most 1.5)";

// Each benchmark runs several times; the ratio uses the median of those runs.
constexpr int kRepetitions = 5;

// The parse that builds the tree; releasing the tree is left out of the timing.
void BM_XMLTreeBuild(benchmark::State& state)
{
    const std::string& xml = reply();
    for (auto _ : state) {
        ns::Value tree = ns::XMLTree::parse(std::string_view(xml));
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        tree = ns::Value();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    state.counters["docs"] = static_cast<double>(ns::XMLTree::parse(std::string_view(xml))["result"]["doc"].count());
}
BENCHMARK(BM_XMLTreeBuild)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

// What a reader pays per reply: building the tree and releasing it.
void BM_XMLTreeBuildAndRelease(benchmark::State& state)
{
    const std::string& xml = reply();
    for (auto _ : state) {
        ns::Value tree = ns::XMLTree::parse(std::string_view(xml));
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_XMLTreeBuildAndRelease)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

// One expat pass over the reply with empty handlers: what any reader of the reply pays at least.
XML_Status bareExpatPass(const std::string& xml)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(
        parser, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
    XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
    const XML_Status status = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE);
    XML_ParserFree(parser);
    return status;
}

void BM_BareExpat(benchmark::State& state)
{
    const std::string& xml = reply();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareExpatPass(xml));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_BareExpat)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

// The two parses taken in turn within each iteration, so that the machine's drifts in speed touch both
// alike; the counter "tree_over_bare" is the ratio of their summed times. The tree's release is untimed;
// an untimed pass after it takes up the allocator's tidying that the release leaves behind, so that
// neither timed parse is charged for it.
void BM_TreeOverBareInterleaved(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string& xml = reply();
    Clock::duration bare {}, tree {};
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareExpatPass(xml));
        const auto start = Clock::now();
        benchmark::DoNotOptimize(bareExpatPass(xml));
        const auto middle = Clock::now();
        ns::Value built = ns::XMLTree::parse(std::string_view(xml));
        benchmark::DoNotOptimize(built);
        const auto end = Clock::now();
        bare += middle - start;
        tree += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["tree_over_bare"] = bare.count() > 0 ? static_cast<double>(tree.count()) / bare.count() : 0.0;
}
BENCHMARK(BM_TreeOverBareInterleaved)->UseManualTime()->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("index reply: %zu bytes, 40 documents\n", reply().size());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const auto interleaved = reporter.medianCounter("tree_over_bare"); interleaved && *interleaved > 0)
        std::printf("ratio XMLTree build / bare expat pass, taken in turn: %.2f%s\n", *interleaved, kBuildTarget);
    reporter.printRatio("ratio XMLTree build / bare expat pass, separate runs", "BM_XMLTreeBuild", "BM_BareExpat",
        kBuildTarget);
    reporter.printRatio("ratio XMLTree build and release / bare expat pass, separate runs", "BM_XMLTreeBuildAndRelease",
        "BM_BareExpat", " (no target: the build's target leaves the release out)");
    return 0;
}
