#!/usr/bin/env bash
# Builds what changed and runs every test headless; ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen KINOVAR_SILENT=1
cd build
ctest --output-on-failure --parallel "$(nproc)" "$@"
