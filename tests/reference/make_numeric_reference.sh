#!/usr/bin/env bash
# Recomputes the expected values of the numeric routine tests with numpy and scipy (a developer
# tool: run by hand after changing numeric_reference.py, not part of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy scipy
# Debian's own interpreter, where its numpy and scipy are installed.
/usr/bin/python3 numeric_reference.py > numeric_reference.inc
echo "Wrote $(pwd)/numeric_reference.inc"
