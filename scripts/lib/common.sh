# Shared by the scripts in this folder: package installation and the build.
# Source it; it sets REPO to the repository's top folder.

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian packages the build and the test suite need; the program loads
# Qt's own Russian texts from qt6-translations-l10n.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev libfontconfig-dev qt6-translations-l10n fonts-dejavu-core libgtest-dev
  nlohmann-json3-dev)

# Installs the named Debian packages that are not installed yet.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_build BUILD_DIR [CMAKE_ARGS...]
configure_and_build() {
  local dir="$1"
  shift
  cmake -S "$REPO" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}

# no_findings COMMAND [ARGS...]
# Runs a checker that prints its findings; fails when it exits non-zero or
# prints anything at all.
no_findings() {
  local output status=0
  output="$("$@" 2>&1)" || status=$?
  if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    [ -n "$output" ] && printf '%s\n' "$output" >&2
    echo "Failed (exit status $status): $*" >&2
    return 1
  fi
}
