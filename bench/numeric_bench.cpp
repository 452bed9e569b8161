// Curve windows smooth every loaded curve, up to 2^19 padded samples, when a test opens: the
// filter and its convolution must stay well under a second for the largest curve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numeric/smoothing_kit.h"
#include "numeric/statistics.h"

namespace {

std::vector<float> wave(size_t n) {
  std::vector<float> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = float(std::sin(double(i) * 0.01) * 100 + double(i % 7));
  return data;
}

// Arguments: padded length, points on each side of the window.
void BM_SmoothCurve(benchmark::State& state) {
  const auto n = int32_t(state.range(0));
  const auto half = int32_t(state.range(1));
  const int32_t np = 2 * half + 1;
  const std::vector<float> data = wave(size_t(n));
  std::vector<float> coefficients(static_cast<size_t>(np)), answer(static_cast<size_t>(n));
  for (auto _ : state) {
    kinovar::SAVGOL(coefficients, np, half, half, 0, 8);
    kinovar::CONVLV(data, n, coefficients, np, 1, answer);
    benchmark::DoNotOptimize(answer.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SmoothCurve)->Args({2048, 160})->Args({1 << 19, 16})->Args({1 << 19, 48})->Unit(benchmark::kMillisecond);

void BM_SeriesStatistics(benchmark::State& state) {
  const std::vector<float> data = wave(size_t(state.range(0)));
  kinovar::SeriesStats stats;
  for (auto _ : state) {
    kinovar::SeriesStatistics(data, 0, 0.01f, stats);
    benchmark::DoNotOptimize(stats);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SeriesStatistics)->Arg(6000)->Arg(1 << 19);

}  // namespace
