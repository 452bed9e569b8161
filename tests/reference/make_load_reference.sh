#!/usr/bin/env bash
# Recomputes the expected repetitions of the load test for the simulated unit's encoder scripts
# with numpy (a developer tool: run by hand after changing a script or load_reference.py, not
# part of the build).
set -euo pipefail
cd "$(dirname "$0")"
if ! /usr/bin/python3 -c 'import numpy' 2>/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends python3-numpy
fi
# Debian's own interpreter, where its numpy is installed.
/usr/bin/python3 load_reference.py > load_reference.inc
echo "Wrote $(pwd)/load_reference.inc"
