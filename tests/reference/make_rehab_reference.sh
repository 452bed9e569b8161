#!/usr/bin/env bash
# Recomputes the expected rehab trials for the simulated unit's rehab scripts with numpy and scipy
# (a developer tool: run by hand after changing a script or rehab_reference.py, not part of the
# build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy scipy
# Debian's own interpreter, where its numpy and scipy are installed.
/usr/bin/python3 rehab_reference.py > rehab_reference.inc
echo "Wrote $(pwd)/rehab_reference.inc"
