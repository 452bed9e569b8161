#!/usr/bin/env bash
# Writes the simulated unit's force-platform jump scripts and what the jump test must make of them
# (a developer tool: run by hand after changing platform_jump_reference.py, not part of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
# Debian's own interpreter, where its numpy is installed.
/usr/bin/python3 platform_jump_reference.py ../../tools/unitsim/scripts > platform_jump_reference.inc
echo "Wrote $(pwd)/platform_jump_reference.inc and tools/unitsim/scripts/platform_*.txt"
