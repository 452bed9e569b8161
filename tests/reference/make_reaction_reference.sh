#!/usr/bin/env bash
# Writes the mean and deviation the reaction test must store for its scripted trials (a developer
# tool: run by hand after changing reaction_reference.py, not part of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
/usr/bin/python3 reaction_reference.py > reaction_reference.inc
echo "Wrote $(pwd)/reaction_reference.inc"
