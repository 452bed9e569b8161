#!/usr/bin/env bash
# Builds the program and the simulated unit (what changed; no tests, no benchmarks) and starts
# Kinovar; arguments go to the program (e.g. --home DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh kinovar unitsim
exec build/src/app/kinovar "$@"
