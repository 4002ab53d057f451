#!/usr/bin/env bash
# Makes a fresh Debian 12 machine ready to build and test the program, as root.
# Idempotent: when everything is present it only checks and says nothing.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="${TALVORAN_DEPS_DIR:-$ROOT/build/.deps}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev ccache
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine64 fonts-wine xvfb xauth x11-utils xdotool imagemagick
  googletest libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev libstb-dev
  clang clang-format libclang-rt-14-dev
  fonts-liberation fonts-dejavu-core fonts-noto-cjk fonts-thai-tlwg
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# pugixml for the cross build, compiled from the distribution's own source package.
# The source lists are derived from the machine's apt configuration into a private
# apt setup under the build folder; the machine's own configuration is not touched.
PUGI_PREFIX="$DEPS/mingw-pugixml"
if [[ ! -f "$PUGI_PREFIX/lib/libpugixml.a" ]]; then
  echo "setup: building pugixml for MinGW-w64"
  APT="$DEPS/apt"
  rm -rf "$APT" && mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/sources.list.d" "$APT/src"
  : >"$APT/sources.list"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$APT/sources.list"
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$APT/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$APT/sources.list.d/$(basename "$f")"
  done
  APTOPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
           -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "APT::Sandbox::User=root")
  apt-get "${APTOPTS[@]}" update -qq >/dev/null 2>&1 || apt-get "${APTOPTS[@]}" update -qq
  (cd "$APT/src" && apt-get "${APTOPTS[@]}" source -qq pugixml >/dev/null)
  SRC="$(find "$APT/src" -maxdepth 1 -mindepth 1 -type d -name 'pugixml-*' | head -n1)"
  cmake -S "$SRC" -B "$DEPS/pugixml-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/tools/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$PUGI_PREFIX" >/dev/null
  cmake --build "$DEPS/pugixml-build" >/dev/null
  cmake --install "$DEPS/pugixml-build" >/dev/null
fi
