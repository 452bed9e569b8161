#!/usr/bin/env bash
# Builds what changed and starts Kinovar; arguments go to the program (e.g. --home DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/src/app/kinovar "$@"
