#!/usr/bin/env bash
# Writes the simulated unit's force-platform test scripts and what the platform test must make of
# them (a developer tool: run by hand after changing platform_test_reference.py, not part of the
# build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
# Debian's own interpreter, where its numpy is installed.
/usr/bin/python3 platform_test_reference.py ../../tools/unitsim/scripts > platform_test_reference.inc
echo "Wrote $(pwd)/platform_test_reference.inc and tools/unitsim/scripts/platform_test*.txt"
