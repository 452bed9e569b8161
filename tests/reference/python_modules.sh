# Sourced by the make_*_reference.sh tools: installs Debian's packages of the python3 modules named
# (numpy, scipy ...) when Debian's own interpreter cannot import them yet.
need_python_modules() {
  local imports packages=()
  imports=$(IFS=,; echo "$*")
  /usr/bin/python3 -c "import ${imports}" 2>/dev/null && return 0
  for module in "$@"; do packages+=("python3-${module}"); done
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${packages[@]}"
}
