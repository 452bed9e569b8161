#!/usr/bin/env bash
# Writes the rehab transfer's reference record (a developer tool: run by hand after
# changing rehab_transfer_reference.py, not part of the build).
set -euo pipefail
cd "$(dirname "$0")"
source ./python_modules.sh
need_python_modules numpy
/usr/bin/python3 rehab_transfer_reference.py > rehab_transfer_reference.inc
echo "Wrote $(pwd)/rehab_transfer_reference.inc"
