#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and nothing when all are present.
# Runs as root or through sudo; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config mold
  qt6-base-dev qt6-charts-dev libgl-dev
  libsqlite3-dev libxlsxwriter-dev libeigen3-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  sqlite3
  clang libclang-rt-14-dev
  poppler-utils libqt6opengl6-dev
  python3-openpyxl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
