#!/usr/bin/env bash
# Builds and runs every benchmark (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
for b in build/bench/bench_*; do [ -x "$b" ] && "$b" "$@"; done
