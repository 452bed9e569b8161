#!/usr/bin/env bash
# Writes the results the shuttle run window must give its scripted runners (a developer tool: run
# by hand after changing shuttle_run_reference.py, not part of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
/usr/bin/python3 shuttle_run_reference.py > shuttle_run_reference.inc
echo "Wrote $(pwd)/shuttle_run_reference.inc"
