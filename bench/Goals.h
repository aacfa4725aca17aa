#pragma once
// Goals a benchmark program holds its results to. The program's main runs the benchmarks, then
// checks every goal whose benchmarks ran and exits 1 when one is missed, so a goal is never only a
// number on the screen. Include it in exactly one source file of a benchmark executable.
//
// `--allocation_goals_only` runs just the benchmarks with allocation goals, briefly, and checks
// only those: allocation counts do not depend on the machine, so ctest runs them as tests (label
// bench); speed goals are checked when the program runs in full on the development machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"

namespace mf::bench {

// One goal: a counter of a benchmark run, or the ratio of two runs' CPU times per iteration.
struct Goal {
    enum class Kind { Allocations, Speed };
    Kind kind;
    std::string benchmark;  // the run's name as printed ("BM_ProductionTick", "to_chars/early_game")
    std::string counter;    // a user counter; empty: CPU time per iteration
    double atLeast = -std::numeric_limits<double>::infinity();
    double atMost = std::numeric_limits<double>::infinity();
    std::string over;  // with an empty counter: the goal is on time(benchmark) / time(over)

    // No heap allocation in the measured operation.
    static Goal NoAllocations(std::string benchmark, std::string counter) {
        return {Kind::Allocations, std::move(benchmark), std::move(counter), -1, 0, {}};
    }
    static Goal AtLeast(std::string benchmark, std::string counter, double value) {
        return {Kind::Speed,
                std::move(benchmark),
                std::move(counter),
                value,
                std::numeric_limits<double>::infinity(),
                {}};
    }
    // The benchmark takes at most `factor` times the CPU time of `reference`.
    static Goal TimeRatioAtMost(std::string benchmark, std::string reference, double factor) {
        return {Kind::Speed, std::move(benchmark), {}, -std::numeric_limits<double>::infinity(),
                factor,      std::move(reference)};
    }
};

namespace detail {

// Prints as the console reporter does and keeps the runs for the goals (the median of repeated
// runs when there are repetitions, else the last run of that name).
class GoalReporter : public benchmark::ConsoleReporter {
  public:
    struct Result {
        std::string name;
        double cpuTime;
        benchmark::UserCounters counters;
        bool median;
    };
    std::vector<Result> results;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median") continue;
            std::string name = run.run_name.str();
            Result* slot = Find(name);
            if (slot && slot->median && !median) continue;
            Result r{name, run.GetAdjustedCPUTime(), run.counters, median};
            if (slot) {
                *slot = r;
            } else {
                results.push_back(r);
            }
        }
    }
    Result* Find(const std::string& name) {
        for (auto& r : results)
            if (r.name == name) return &r;
        return nullptr;
    }
};

inline std::string RegexEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

}  // namespace detail

// Runs the benchmarks named on the command line and checks the goals; returns the exit status.
inline int RunWithGoals(int argc, char** argv, const std::vector<Goal>& goals) {
    std::vector<char*> args(argv, argv + argc);
    bool allocationsOnly = false;
    // With a filter of the caller's, goals of benchmarks left out are skipped; without one, a
    // goal that matches no run (a renamed benchmark) counts as missed.
    bool callerFiltered = false;
    for (auto it = args.begin() + 1; it != args.end();)
        if (std::strcmp(*it, "--allocation_goals_only") == 0) {
            allocationsOnly = true;
            it = args.erase(it);
        } else {
            callerFiltered = callerFiltered || std::strncmp(*it, "--benchmark_filter", 18) == 0;
            ++it;
        }
    std::string filter = "--benchmark_filter=^(";
    std::string minTime = "--benchmark_min_time=0.01";
    if (allocationsOnly) {
        bool first = true;
        for (const Goal& g : goals)
            if (g.kind == Goal::Kind::Allocations) {
                if (!first) filter += '|';
                filter += detail::RegexEscaped(g.benchmark);
                first = false;
            }
        filter += ")$";
        args.push_back(filter.data());
        args.push_back(minTime.data());
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    detail::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int missed = 0;
    if (!CountsEveryFormOfNew()) {
        std::printf("goal MISSED: the allocation counter misses a form of new\n");
        ++missed;
    }
    for (const Goal& g : goals) {
        if (allocationsOnly && g.kind != Goal::Kind::Allocations) continue;
        auto* run = reporter.Find(g.benchmark);
        if (!run && !callerFiltered) {
            std::printf("goal MISSED: no run named %s\n", g.benchmark.c_str());
            ++missed;
        }
        if (!run) continue;
        double value = 0;
        std::string what;
        if (!g.counter.empty()) {
            auto c = run->counters.find(g.counter);
            if (c == run->counters.end()) {
                std::printf("goal MISSED: %s reports no counter %s\n", g.benchmark.c_str(),
                            g.counter.c_str());
                ++missed;
                continue;
            }
            value = c->second.value;
            what = g.benchmark + " " + g.counter;
        } else {
            auto* reference = reporter.Find(g.over);
            if (!reference && !callerFiltered) {
                std::printf("goal MISSED: no run named %s\n", g.over.c_str());
                ++missed;
            }
            if (!reference) continue;
            value = run->cpuTime / reference->cpuTime;
            what = g.benchmark + " time / " + g.over + " time";
        }
        bool met = value >= g.atLeast && value <= g.atMost && !std::isnan(value);
        std::string bound = g.atMost < std::numeric_limits<double>::infinity()
                                ? "<= " + std::to_string(g.atMost)
                                : ">= " + std::to_string(g.atLeast);
        std::printf("goal %s: %s = %g (goal %s)\n", met ? "met" : "MISSED", what.c_str(), value,
                    bound.c_str());
        if (!met) ++missed;
    }
    return missed == 0 ? 0 : 1;
}

}  // namespace mf::bench
