#!/usr/bin/env bash
# Installs what is missing, then configures (once) and builds into build/: every target, or only
# the targets named (scripts/start.sh builds the program and the simulated unit, nothing else).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ "$#" -gt 0 ]; then
  cmake --build build --parallel "$(nproc)" --target "$@"
else
  cmake --build build --parallel "$(nproc)"
fi
