#pragma once
// The console reporter of the benchmark programs that print a measured ratio after Google Benchmark's
// table: it keeps each benchmark's median real time per iteration (a single run's time when repetitions
// are turned off on the command line) and the counters of its median run, and prints the ratio of two
// benchmarks' times.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
                for (const auto& [name, counter] : run.counters)
                    m_medianCounters[name] = counter.value;
            } else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The counter of the last median run that had it; nothing without repetitions.
    std::optional<double> medianCounter(const std::string& name) const
    {
        const auto found = m_medianCounters.find(name);
        return found == m_medianCounters.end() ? std::nullopt : std::optional<double>(found->second);
    }

    // Prints "<label>: <numerator / denominator><note>" when both benchmarks ran and the denominator's time
    // is not zero.
    void printRatio(const char* label, const char* numerator, const char* denominator, const char* note = "") const
    {
        const auto top = m_times.find(numerator);
        const auto bottom = m_times.find(denominator);
        if (top != m_times.end() && bottom != m_times.end() && bottom->second > 0)
            std::printf("%s: %.2f%s\n", label, top->second / bottom->second, note);
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_medianCounters;
};

} // namespace bench
