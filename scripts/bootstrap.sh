#!/usr/bin/env bash
# Installs the Debian packages that the named make targets need, and nothing
# more; with everything present it only checks and exits.
#
#   scripts/bootstrap.sh TARGET...        install what is missing (as root or through sudo)
#   scripts/bootstrap.sh --list TARGET... print the packages, one a line:
#                                         "required NAME" or "optional NAME"
#
# Every target has two lists below: TARGET_required, without which the target
# fails, and TARGET_optional, which is installed when it can be (what needs it
# skips otherwise). Every target also gets the build's packages. A new target
# needs only its two lists, and its row in the README's table of packages.
# `make install` and `make deb` call no bootstrap: the build's packages do.
set -euo pipefail

# make, make run, make install, make deb: the program and its package.
build_required=(
  cmake ninja-build g++ pkg-config make
  python3                 # the tools that make the data files
  gettext                 # msgfmt: the English catalogue (po/en.po)
  libncurses-dev          # terminfo for the terminal backend
  libcups2-dev            # printing through CUPS (the library is loaded only to print)
  dpkg-dev file           # make deb: the package's dependencies (dpkg-shlibdeps)
)
build_optional=(
  libsdl2-dev             # the window backend's headers; without them the program has no window
  python3-dev pybind11-dev  # import ratolin, the engine for Debian's python3; without them no module
)

# make test: GoogleTest, a reference terminal, and the tools the tests drive.
test_required=(
  libgtest-dev libgmock-dev
  libvterm-dev            # terminal emulator for the pseudo-terminal tests
  cups cups-filters       # a private CUPS server for the printing tests
  man-db                  # man --warnings -l for the manual page
  desktop-file-utils      # desktop-file-validate for the desktop entry
  libpng-dev              # the screenshots in doc/screens, kept current by a test
  libsdl2-dev             # the window backend, built and tried (libSDL2 is loaded at run time)
  libsdl2-2.0-0           # the window under Xvfb
  libx11-dev xvfb xdotool # the X tests: a private Xvfb, read through libX11, typed at with xdotool
  python3-dev pybind11-dev python3-pytest  # the Python module, built and tried by pytest
)
test_optional=(
  clang libclang-rt-dev   # the brief fuzz run; skipped without them
  lintian                 # the check of the Debian package
  python3-gi              # the window's desktop entry launched through GLib's Gio
  emscripten chromium     # the web page, built and tried in headless Chromium
  # ratolin-calc's drawings read back: the DXF by ezdxf, its outline checked by
  # shapely, the SVG rendered by librsvg (Debian's Python modules)
  python3-ezdxf python3-shapely librsvg2-bin
  librecad poppler-utils  # the DXF read by LibreCAD (dxf2pdf), its page rasterised by pdftoppm
  python3-pil fonts-dejavu-core  # the drawing's title block measured in its font, in each language
  # the program in real terminal emulators under Xvfb, with a Czech layout
  # (setxkbmap); xfonts-base is xterm's font
  x11-xkb-utils xfonts-base
  xterm rxvt-unicode sakura lxterminal kitty
  openbox                 # a window manager that maximizes: the window filling its screen
  dbus-x11                # a desktop's session bus, which the window tests must live with
  # a FAT stick through FUSE, whose files have no hard links nor an exclusive rename
  fusefat dosfstools
  tmux                    # the mouse inside tmux
  python3-numpy python3-matplotlib  # the module's outline as an array, and the README's plot
)

# make bench: the peer program of the side-by-side figures; the window's
# figures under a private Xvfb, typed at through XTEST (skipped without them).
bench_required=(dialog)
bench_optional=(xvfb xdotool libxtst6 libsdl2-2.0-0 libx11-dev)

# make screenshots: libpng for the tool that draws them.
screenshots_required=(libpng-dev)
screenshots_optional=(
  emscripten chromium     # the page's picture
  python3-numpy python3-matplotlib  # the Python module's plot
)

# make web: the program for the browser. Debian's emcc runs its optimizer on
# node, which finds the optimizer's modules only with NODE_PATH=/usr/share/nodejs
# when the node on PATH is not Debian's own; the Makefile sets it.
web_required=(emscripten)
web_optional=()

# make fuzz: clang with its libFuzzer runtime.
fuzz_required=(clang libclang-rt-dev)
fuzz_optional=()

usage() {
  local targets
  targets=$(compgen -A variable | sed -n 's/_required$//p' | tr '\n' ' ')
  echo "usage: $0 [--list] TARGET...   (targets: ${targets% })" >&2
  exit 2
}

list_only=0
if [[ "${1:-}" == "--list" ]]; then
  list_only=1
  shift
fi
[[ $# -gt 0 ]] || usage

required=("${build_required[@]}")
optional=("${build_optional[@]}")
for target in "$@"; do
  [[ "$target" =~ ^[a-z]+$ ]] && declare -p "${target}_required" >/dev/null 2>&1 || {
    echo "bootstrap: no such target: $target" >&2
    usage
  }
  [[ "$target" == build ]] && continue
  declare -n own_required="${target}_required" own_optional="${target}_optional"
  required+=("${own_required[@]}")
  optional+=("${own_optional[@]}")
  unset -n own_required own_optional
done

# Each name once; a required one is never optional as well.
dedup() {
  local -A seen=()
  local p
  for p in "$@"; do
    [[ -n "${seen[$p]:-}" ]] || { seen[$p]=1; printf '%s\n' "$p"; }
  done
}
mapfile -t required < <(dedup "${required[@]}")
mapfile -t optional < <(dedup "${optional[@]}")
opt=()
for p in "${optional[@]}"; do
  [[ " ${required[*]} " == *" $p "* ]] || opt+=("$p")
done
optional=("${opt[@]}")

if ((list_only)); then
  for p in "${required[@]}"; do echo "required $p"; done
  for p in "${optional[@]}"; do echo "optional $p"; done
  exit 0
fi

installed() {
  # A package whose triggers are still pending is installed all the same.
  dpkg-query -W -f='${db:Status-Abbrev}\n' "$1" 2>/dev/null | grep -q '^.[iWt]'
}

missing=()
for p in "${required[@]}"; do installed "$p" || missing+=("$p"); done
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
  echo "bootstrap: optional packages not installed (what needs them is skipped): ${missing_optional[*]}" >&2
  exit 0
fi

apt_install() {
  # Another apt-get at work (a parallel build) is waited for, not a failure.
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "$@"
}

want=("${missing[@]}" "${missing_optional[@]}")
echo "bootstrap: installing ${want[*]}" >&2
apt_install "${want[@]}" >/dev/null 2>&1 && exit 0
"${as_root[@]}" apt-get update -qq >/dev/null 2>&1 || true
apt_install "${want[@]}" >/dev/null 2>&1 && exit 0

# Something would not install: the required ones must, the optional ones one by one may.
if [[ ${#missing[@]} -gt 0 ]] && ! apt_install "${missing[@]}" >/dev/null; then
  echo "bootstrap: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
left=()
for p in "${missing_optional[@]}"; do
  apt_install "$p" >/dev/null 2>&1 || left+=("$p")
done
if [[ ${#left[@]} -gt 0 ]]; then
  echo "bootstrap: optional packages not installed (what needs them is skipped): ${left[*]}" >&2
fi
exit 0
