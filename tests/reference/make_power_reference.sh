#!/usr/bin/env bash
# Recomputes the expected values of the force-velocity and bio-feedback tests with numpy (a
# developer tool: run by hand after changing power_reference.py, not part of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
# Debian's own interpreter, where its numpy is installed.
/usr/bin/python3 power_reference.py > power_reference.inc
echo "Wrote $(pwd)/power_reference.inc"
