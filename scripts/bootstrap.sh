#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, then nothing else.
# Safe to run every time: with everything present it only checks and exits.
set -euo pipefail

# Build and test dependencies (Debian 12 package names).
packages=(
  cmake ninja-build g++ pkg-config make
  python3                 # the tools that make the data files
  libncurses-dev          # terminfo for the terminal backend
  libcups2-dev            # printing through CUPS
  libgtest-dev libgmock-dev
  libvterm-dev            # terminal emulator for the pseudo-terminal tests
  cups cups-filters       # a private CUPS server for the printing tests
  man-db                  # man -l for the installed manual page
  libpng-dev              # the screenshots in doc/screens (a build tool)
)
# Wanted but not required: the fuzz run (clang, libFuzzer) and the benchmarks.
optional=(clang libclang-rt-14-dev dialog hyperfine)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(dialog hyperfine)
fi

installed() {
  dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q '^install ok installed$'
}

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
missing_optional=()
for p in "${optional[@]}"; do installed "$p" || missing_optional+=("$p"); done

[[ ${#missing[@]} -eq 0 && ${#missing_optional[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "bootstrap: these Debian packages are missing: ${missing[*]}" >&2
    echo "bootstrap: install them as root (apt-get install ${missing[*]}) or allow sudo, then run again." >&2
    exit 1
  fi
  echo "bootstrap: optional packages not installed (fuzzing or benchmarks skipped): ${missing_optional[*]}" >&2
  exit 0
fi

apt_install() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "$@"
}

want=("${missing[@]}" "${missing_optional[@]}")
echo "bootstrap: installing ${want[*]}" >&2
if ! apt_install "${want[@]}" >/dev/null 2>&1; then
  "${as_root[@]}" apt-get update -qq >/dev/null 2>&1 || true
  if ! apt_install "${want[@]}" >/dev/null; then
    # The optional ones must not stop a build that has what it needs.
    if [[ ${#missing[@]} -gt 0 ]] && ! apt_install "${missing[@]}" >/dev/null; then
      echo "bootstrap: apt-get could not install: ${missing[*]}" >&2
      exit 1
    fi
    echo "bootstrap: optional packages not installed: ${missing_optional[*]}" >&2
  fi
fi
