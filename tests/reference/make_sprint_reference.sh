#!/usr/bin/env bash
# Writes the simulated unit's velocity-meter sprint script and the rows the sprint test must store
# for the sprint scripts (a developer tool: run by hand after changing sprint_reference.py, not part
# of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
/usr/bin/python3 sprint_reference.py ../../tools/unitsim/scripts > sprint_reference.inc
echo "Wrote $(pwd)/sprint_reference.inc and tools/unitsim/scripts/sprint_meter.txt"
