#!/usr/bin/env bash
# Writes the repetitions the flywheel test must store for tools/unitsim/scripts/flywheel_sets.txt (a
# developer tool: run by hand after changing flywheel_reference.py or the script, not part of the
# build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
/usr/bin/python3 flywheel_reference.py ../../tools/unitsim/scripts > flywheel_reference.inc
echo "Wrote $(pwd)/flywheel_reference.inc"
