#!/usr/bin/env bash
# Installs what is missing, then configures (once) and builds into build/: every target, or only
# the targets named (scripts/start.sh builds the program and the simulated unit, nothing else).
# The number of build jobs: -j N (or -jN, --parallel N) when given, else CMAKE_BUILD_PARALLEL_LEVEL
# when set, else one per core.
#   bash scripts/build.sh -j 3 kinovar unitsim
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=""
targets=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    -j|--parallel)
      [ "$#" -ge 2 ] || { echo "build.sh: $1 needs a number of jobs" >&2; exit 2; }
      jobs="$2"
      shift 2
      ;;
    -j*) jobs="${1#-j}"; shift ;;
    --parallel=*) jobs="${1#--parallel=}"; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ -n "$jobs" ] && ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "build.sh: the number of jobs must be a whole number above 0, not '$jobs'" >&2
  exit 2
fi
if [ -z "$jobs" ] && [ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
  jobs="$(nproc)"
fi
# Without --parallel, cmake takes CMAKE_BUILD_PARALLEL_LEVEL itself.
parallel=()
[ -n "$jobs" ] && parallel=(--parallel "$jobs")
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ "${#targets[@]}" -gt 0 ]; then
  cmake --build build "${parallel[@]}" --target "${targets[@]}"
else
  cmake --build build "${parallel[@]}"
fi
