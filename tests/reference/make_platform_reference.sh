#!/usr/bin/env bash
# Writes the simulated unit's force-platform calibration script and the cell gains numpy gives
# for it (a developer tool: run by hand after changing platform_reference.py, not part of the
# build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
# Debian's own interpreter, where its numpy is installed.
/usr/bin/python3 platform_reference.py ../../tools/unitsim/scripts/sensor_platform.txt > platform_reference.inc
echo "Wrote $(pwd)/platform_reference.inc and tools/unitsim/scripts/sensor_platform.txt"
