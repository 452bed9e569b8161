#!/usr/bin/env bash
# Recomputes the expected repetitions of the load test for the simulated unit's encoder scripts
# with numpy (a developer tool: run by hand after changing a script or load_reference.py, not
# part of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
# Debian's own interpreter, where its numpy is installed.
/usr/bin/python3 load_reference.py > load_reference.inc
echo "Wrote $(pwd)/load_reference.inc"
