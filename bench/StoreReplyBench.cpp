// Reading a store catalogue reply into records. A ranked list of 500 apps (two count bytes, then the short-key
// list, each app with an IpaUrl and a web-disk variant) is read as TopListRequestHandler reads it, into
// AppUpdateInfo records with the tracking codes, against a bare msgpack-c unpack of the same bytes (the two
// count bytes and the list object), which is the least any reading must do:
//   BM_ReadTopList    TopListRequestHandler::readTopList: the unpacking into msgpack-c's objects within the
//                     unpacker's limits and the ceiling on the unpacked size (StoreReply), the variant choice
//                     and the records read through StoreReplyView;
//   BM_UnpackOnly     StoreReply of the list object alone: the bounded unpacking;
//   BM_BareUnpack     msgpack_unpack_next of the three objects into the library's own zone, then freed;
//   BM_ReadOverBareInterleaved  both in turn in each iteration, so that both meet the same machine state;
//                     its counter read_over_bare is the ratio of the two times.
// After the table it prints the ratios read / bare against their target (at most 1.5).

#include "BenchmarkRatio.h"

#include "foundation/MessagePack.h"
#include "store/StoreReply.h"
#include "store/TopListRequestHandler.h"

#include <benchmark/benchmark.h>
#include <msgpack.h>

#include <chrono>
#include <cstdio>
#include <span>
#include <string>

namespace {

constexpr int kApps = 500;
constexpr int kRepetitions = 5;
constexpr const char* kReadTarget = " (target: at most 1.5)";

ns::Value wrapped(ns::Array items)
{
    ns::Value list;
    list.set("_items", ns::Value(std::move(items)));
    return list;
}

ns::Data makeTopListReply()
{
    ns::Array items;
    for (int i = 0; i < kApps; ++i) {
        const std::string n = std::to_string(i);
        const std::string id = std::to_string(581000 + i);
        ns::Value ipa;
        ipa.set("Ver", "2." + std::to_string(i % 10));
        ipa.set("Sha", "da39a3ee5e6b4b0d3255bfef95601890afd8" + std::to_string(1000 + i));
        ipa.set("MOS", "5.1");
        ipa.set("Sz", "12.5M");
        ipa.set("TotalByte", std::to_string(13107200 + i));
        ipa.set("Dl", "http://127.0.0.1:8460/files/sample/" + id + ".ipa");
        ipa.set("Type", "1");
        ns::Value disk = ipa;
        disk.set("Dl", "http://127.0.0.1:8460/pages/disk-" + id + ".html");
        disk.set("Type", "0");
        ns::Value item;
        item.set("ID", 581000 + i);
        item.set("Ti", "随手笔记 " + n);
        item.set("Cv", "2." + std::to_string(i % 10));
        item.set("BID", "com.zelvano.sample.app" + n);
        item.set("Si", "http://127.0.0.1:8460/spiderImageServer/store/icon-" + id + ".png");
        item.set("Ud", "2013-09-02");
        item.set("ShDate", "2013-09-03");
        item.set("RLink", "http://127.0.0.1:8460/store/rlink/" + id);
        item.set("HttpAgent", "ZelvanoStore/2.0");
        item.set("Cr", 4.5);
        item.set("DlCount", std::to_string(1200 + i));
        item.set("Urls", wrapped({ ipa, disk }));
        items.push_back(std::move(item));
    }
    ns::Data reply { 0, 7 };
    const ns::Data list = ns::MessagePack::encode(wrapped(std::move(items)));
    reply.insert(reply.end(), list.begin(), list.end());
    return reply;
}

const ns::Data& reply()
{
    static const ns::Data bytes = makeTopListReply();
    return bytes;
}

std::size_t readTopList(const ns::Data& bytes)
{
    const auto reading = TopListRequestHandler::readTopList(bytes, { 17, 4, 1 });
    return reading.result["resultArray"].count();
}

// The three objects of the reply unpacked by the library alone; answers the list's element count.
std::size_t bareUnpack(const ns::Data& bytes)
{
    const char* data = reinterpret_cast<const char*>(bytes.data());
    std::size_t count = 0;
    msgpack_unpacked unpacked;
    msgpack_unpacked_init(&unpacked);
    for (std::size_t start : { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 2 } }) {
        std::size_t offset = 0;
        const std::size_t length = start < 2 ? 1 : bytes.size() - 2;
        if (msgpack_unpack_next(&unpacked, data + start, length, &offset) == MSGPACK_UNPACK_SUCCESS
            && unpacked.data.type == MSGPACK_OBJECT_MAP && unpacked.data.via.map.size > 0)
            count = unpacked.data.via.map.ptr[0].val.via.array.size;
    }
    msgpack_unpacked_destroy(&unpacked);
    return count;
}

void BM_ReadTopList(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readTopList(reply()));
}
BENCHMARK(BM_ReadTopList)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

// The unpacking alone (the list object unpacked into the reply's zone within its bounds), to tell its share
// from the records'.
void BM_UnpackOnly(benchmark::State& state)
{
    const std::span<const std::uint8_t> list = std::span<const std::uint8_t>(reply()).subspan(2);
    for (auto _ : state) {
        const StoreReply unpacked(list);
        benchmark::DoNotOptimize(unpacked.object().items().count());
    }
}
BENCHMARK(BM_UnpackOnly)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

void BM_BareUnpack(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareUnpack(reply()));
}
BENCHMARK(BM_BareUnpack)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

void BM_ReadOverBareInterleaved(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration bare {};
    Clock::duration read {};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(bareUnpack(reply()));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(readTopList(reply()));
        const auto end = Clock::now();
        bare += middle - start;
        read += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["read_over_bare"] = bare.count() > 0 ? static_cast<double>(read.count()) / bare.count() : 0.0;
}
BENCHMARK(BM_ReadOverBareInterleaved)->UseManualTime()->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (readTopList(reply()) != kApps || bareUnpack(reply()) != kApps) {
        std::fprintf(stderr, "the top-list reply does not read as %d apps\n", kApps);
        return 1;
    }
    std::printf("top-list reply: %zu bytes, %d apps\n", reply().size(), kApps);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const auto interleaved = reporter.medianCounter("read_over_bare"); interleaved && *interleaved > 0)
        std::printf("ratio top-list reading into records / bare msgpack-c unpack, taken in turn: %.2f%s\n", *interleaved,
            kReadTarget);
    reporter.printRatio("ratio top-list reading into records / bare msgpack-c unpack, separate runs", "BM_ReadTopList",
        "BM_BareUnpack", kReadTarget);
    reporter.printRatio("ratio unpacking alone / bare msgpack-c unpack, separate runs", "BM_UnpackOnly",
        "BM_BareUnpack", " (no target: the unpacking's share of the reading)");
    return 0;
}
