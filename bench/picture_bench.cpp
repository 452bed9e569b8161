// Lists and reports format every cell through a picture: formatting must stay cheap.
#include <benchmark/benchmark.h>

#include "core/picture.h"

namespace {

// The picture is parsed once outside the loop, so this measures formatting alone, beside the next
// benchmark.
void BM_FormatNumberParsedOnce(benchmark::State& state) {
  const kinovar::Picture picture = kinovar::Picture::parse(u"@n-9.2");
  double value = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(picture.format(value));
    // value changes on each pass, so every call formats a different number.
    value += 1.37;
  }
}
BENCHMARK(BM_FormatNumberParsedOnce);

void BM_FormatPictureText(benchmark::State& state) {
  double value = 0.0;
  for (auto _ : state) {
    // The picture text is parsed on every call; the gap to the one above is the parse cost.
    benchmark::DoNotOptimize(kinovar::formatPicture(u"@n-9.2", value));
    value += 1.37;
  }
}
BENCHMARK(BM_FormatPictureText);

void BM_FormatDate(benchmark::State& state) {
  const kinovar::Picture picture = kinovar::Picture::parse(u"@D6");
  int day = 80000;
  // Days run 80,001 to 90,000, then wrap to 1 after 10,000 calls.
  for (auto _ : state) benchmark::DoNotOptimize(picture.format(double(day++ % 90000 + 1)));
}
BENCHMARK(BM_FormatDate);

}  // namespace
