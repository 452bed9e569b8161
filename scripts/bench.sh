#!/usr/bin/env bash
# Builds and runs every benchmark (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
for b in build/bench/bench_*; do [ -x "$b" ] && "$b" "$@"; done
# The frame reader beside memchr over ten processes of their own, each running the pair interleaved
# repetition by repetition: on a shared machine a process is now and then slowed by what runs beside
# it, so the spread of the ratios, not one run, tells the code's cost.
python3 scripts/bench-spread.py build/bench/bench_link --processes 10 \
  --filter 'BM_MemchrFindsEverySync|BM_ReaderFindsEveryFrame|BM_KeptReaderDecodesAStream' \
  --ratio BM_ReaderFindsEveryFrame/BM_MemchrFindsEverySync \
  --ratio BM_KeptReaderDecodesAStream/0/BM_MemchrFindsEverySync \
  --ratio BM_KeptReaderDecodesAStream/1500/BM_MemchrFindsEverySync \
  -- --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05
# Opening the person list from the menu beside the jump descriptions' list, interleaved in each
# process (src/browse_form/README.md).
python3 scripts/bench-spread.py build/bench/bench_records --processes 5 --filter BM_OpenRegisterFromMenu \
  --ratio BM_OpenRegisterFromMenu/persons/BM_OpenRegisterFromMenu/jump_descriptions \
  -- --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
