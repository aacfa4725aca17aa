// Cost of the amount formatter on the per-frame path: labels of up to 20 cells and the top bar are
// refreshed every production tick. Compared with std::to_chars of the same doubles, and counted in heap
// allocations per call (goal: none for the buffer form).
#include <benchmark/benchmark.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/core/Utilities.h"

#include "bench/AllocationCounter.h"
#include "bench/Goals.h"

using mf::bench::g_allocations;

namespace {

// Amounts as a run meets them: every magnitude from single coins to the top of the double range, with
// fractions, plus the values that take the short paths (below 1, whole numbers up to 1000).
const std::vector<double>& Amounts() {
    static const std::vector<double> amounts = [] {
        std::vector<double> v;
        mf::Random rng(7);
        for (int i = 0; i < 4096; ++i) {
            int power = rng.Range(-1, 309);
            double mantissa = 1.0 + 9.0 * static_cast<double>(rng.Next()) / 4294967296.0;
            std::string text = std::to_string(mantissa) + "e" + std::to_string(power);
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            v.push_back(value);
        }
        return v;
    }();
    return amounts;
}

// Amounts of an early game (up to a trillion), where most players spend most of their time.
const std::vector<double>& EarlyAmounts() {
    static const std::vector<double> amounts = [] {
        std::vector<double> v;
        mf::Random rng(11);
        for (int i = 0; i < 4096; ++i) {
            double mantissa = 1.0 + 9.0 * static_cast<double>(rng.Next()) / 4294967296.0;
            double value = mantissa;
            for (int p = rng.Range(0, 13); p > 0; --p) value *= 10.0;
            v.push_back(value);
        }
        return v;
    }();
    return amounts;
}

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

template <const std::vector<double>& (*Values)()>
void BM_NiceCurrencyFormatBuffer(benchmark::State& state) {
    const auto& values = Values();
    char text[mf::Utilities::kNiceCurrencyCapacity];
    std::size_t i = 0;
    mf::Utilities::NiceCurrencyFormat(1.0, 2, text, sizeof text);  // builds the suffix list
    long long before = g_allocations.load();
    for (auto _ : state) {
        std::size_t size = mf::Utilities::NiceCurrencyFormat(values[i++ & 4095], 2, text, sizeof text);
        benchmark::DoNotOptimize(size);
        benchmark::DoNotOptimize(text);
    }
    ReportAllocations(state, before);
}

// How a label takes the text: an assign into the std::string it keeps between ticks.
void BM_NiceCurrencyFormatIntoLabel(benchmark::State& state) {
    const auto& values = Amounts();
    char text[mf::Utilities::kNiceCurrencyCapacity];
    std::string label = "0";
    std::size_t i = 0;
    long long before = g_allocations.load();
    for (auto _ : state) {
        label.assign(text, mf::Utilities::NiceCurrencyFormat(values[i++ & 4095], 2, text, sizeof text));
        benchmark::DoNotOptimize(label.data());
    }
    ReportAllocations(state, before);
}

void BM_NiceCurrencyFormatString(benchmark::State& state) {
    const auto& values = Amounts();
    std::size_t i = 0;
    long long before = g_allocations.load();
    for (auto _ : state) {
        std::string text = mf::Utilities::NiceCurrencyFormat(values[i++ & 4095], 2);
        benchmark::DoNotOptimize(text.data());
    }
    ReportAllocations(state, before);
}

template <const std::vector<double>& (*Values)()>
void BM_ToChars(benchmark::State& state) {
    const auto& values = Values();
    char text[32];
    std::size_t i = 0;
    long long before = g_allocations.load();
    for (auto _ : state) {
        auto result = std::to_chars(text, text + sizeof text, values[i++ & 4095]);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::DoNotOptimize(text);
    }
    ReportAllocations(state, before);
}

// One production tick's labels: 20 cells and the top bar.
void BM_TickLabels(benchmark::State& state) {
    const auto& values = EarlyAmounts();
    std::vector<std::string> labels(21, std::string(mf::Utilities::kNiceCurrencyCapacity, ' '));
    char text[mf::Utilities::kNiceCurrencyCapacity];
    std::size_t i = 0;
    long long before = g_allocations.load();
    for (auto _ : state) {
        for (auto& label : labels) {
            label.assign(text, mf::Utilities::NiceCurrencyFormat(values[i++ & 4095], 2, text, sizeof text));
        }
        benchmark::DoNotOptimize(labels.data());
    }
    ReportAllocations(state, before);
}

void BM_FloatToTime(benchmark::State& state) {
    float t = 0.0f;
    long long before = g_allocations.load();
    for (auto _ : state) {
        std::string text = mf::Utilities::FloatToTime(t, "#0:00");
        t += 0.025f;
        benchmark::DoNotOptimize(text.data());
    }
    ReportAllocations(state, before);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_NiceCurrencyFormatBuffer, Amounts)->Name("NiceCurrencyFormat_buffer/all_magnitudes");
BENCHMARK_TEMPLATE(BM_ToChars, Amounts)->Name("to_chars/all_magnitudes");
BENCHMARK_TEMPLATE(BM_NiceCurrencyFormatBuffer, EarlyAmounts)->Name("NiceCurrencyFormat_buffer/early_game");
BENCHMARK_TEMPLATE(BM_ToChars, EarlyAmounts)->Name("to_chars/early_game");
BENCHMARK(BM_NiceCurrencyFormatIntoLabel)->Name("NiceCurrencyFormat_assign_to_label");
BENCHMARK(BM_NiceCurrencyFormatString)->Name("NiceCurrencyFormat_string");
BENCHMARK(BM_TickLabels)->Name("tick_of_21_labels");
BENCHMARK(BM_FloatToTime)->Name("FloatToTime_#0:00");

int main(int argc, char** argv) {
    using mf::bench::Goal;
    return mf::bench::RunWithGoals(
        argc, argv,
        {Goal::NoAllocations("NiceCurrencyFormat_buffer/all_magnitudes", "allocs_per_call"),
         Goal::NoAllocations("NiceCurrencyFormat_buffer/early_game", "allocs_per_call"),
         Goal::NoAllocations("NiceCurrencyFormat_assign_to_label", "allocs_per_call"),
         Goal::NoAllocations("tick_of_21_labels", "allocs_per_call"),
         Goal::TimeRatioAtMost("NiceCurrencyFormat_buffer/all_magnitudes", "to_chars/all_magnitudes", 1.2),
         Goal::TimeRatioAtMost("NiceCurrencyFormat_buffer/early_game", "to_chars/early_game", 1.2)});
}
