#!/usr/bin/env bash
# Writes the running-economy model's reference figures (a developer tool: run by hand after
# changing run_economy_reference.py, not part of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
/usr/bin/python3 run_economy_reference.py > run_economy_reference.inc
echo "Wrote $(pwd)/run_economy_reference.inc"
