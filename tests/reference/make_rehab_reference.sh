#!/usr/bin/env bash
# Recomputes the expected rehab trials for the simulated unit's rehab scripts with numpy and scipy
# (a developer tool: run by hand after changing a script or rehab_reference.py, not part of the
# build).
set -euo pipefail
cd "$(dirname "$0")"
if ! /usr/bin/python3 -c 'import numpy, scipy' 2>/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    python3-numpy python3-scipy
fi
# Debian's own interpreter, where its numpy and scipy are installed.
/usr/bin/python3 rehab_reference.py > rehab_reference.inc
echo "Wrote $(pwd)/rehab_reference.inc"
