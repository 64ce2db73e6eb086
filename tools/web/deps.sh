#!/usr/bin/env bash
# Builds the libraries the engine uses for the browser from Debian's own source packages:
#   tools/web/deps.sh DEPS_DIR JOBS
# Sources come through apt-get with the project's deb-src list (debian-sources.sources beside this file)
# and apt state of its own under DEPS_DIR, so the machine's apt configuration is never touched. Each
# library is configured with emcmake and installed into DEPS_DIR/prefix; one that is built already (a
# stamp naming its source version) is left alone.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
DEPS="$1"
JOBS="$2"
PREFIX="$DEPS/prefix"
APT="$DEPS/apt"
SRC="$DEPS/src"
mkdir -p "$APT/parts" "$APT/lists/partial" "$APT/cache/archives/partial" "$SRC" "$PREFIX"
cp "$HERE/debian-sources.sources" "$APT/parts/"
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$APT/parts"
  -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "APT::Sandbox::User=root")

# Source package, its directory prefix once unpacked, and the emcmake options of its build ("configure":
# its own configure script instead, as Debian's zlib source lacks the Windows file its CMake build names;
# "headers": nothing to build, its headers are copied).
LIBS=(
  "zlib|zlib-|configure"
  "libpng1.6|libpng1.6-|-DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT=$PREFIX"
  "libjpeg-turbo|libjpeg-turbo-|-DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF -DSIZE_T=4 -DHAVE_SIZE_T=TRUE"
  "freetype|freetype-|-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT=$PREFIX"
  "tinyxml2|tinyxml2-|-Dtinyxml2_BUILD_TESTING=OFF -DBUILD_SHARED_LIBS=OFF"
  "libsdl2|libsdl2-|-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF"
  "rapidjson|rapidjson-|headers"
)

lists_fetched=false
fetch_lists() {
  $lists_fetched && return 0
  local try
  for try in 1 2 3 4 5; do
    apt-get "${apt_opts[@]}" -qq update && { lists_fetched=true; return 0; }
    sleep 5
  done
  echo "orvello: the Debian source lists could not be fetched" >&2
  return 1
}

for entry in "${LIBS[@]}"; do
  IFS='|' read -r package dirprefix options <<<"$entry"
  stamp="$PREFIX/.built-$package"
  if [ -f "$stamp" ]; then continue; fi
  dir="$(find "$SRC" -maxdepth 1 -type d -name "${dirprefix}*" | head -n 1)"
  if [ -z "$dir" ]; then
    fetch_lists
    echo "orvello: fetching Debian's source of $package"
    # The newest version the lists offer, unpacked with Debian's patches applied.
    (cd "$SRC" && apt-get "${apt_opts[@]}" -qq source "$package" >/dev/null)
    dir="$(find "$SRC" -maxdepth 1 -type d -name "${dirprefix}*" | head -n 1)"
  fi
  [ -n "$dir" ] || { echo "orvello: no unpacked source of $package in $SRC" >&2; exit 1; }
  version="$(basename "$(find "$SRC" -maxdepth 1 -name "${package}_*.dsc" | head -n 1)" .dsc)"
  echo "orvello: building $version for the browser"
  build="$DEPS/build/$package"
  rm -rf "$build"
  mkdir -p "$DEPS/build"
  if [ "$options" = headers ]; then
    mkdir -p "$PREFIX/include"
    cp -a "$dir/include/." "$PREFIX/include/"
  elif [ "$options" = configure ]; then
    cp -a "$dir" "$build"
    (cd "$build" && emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j"$JOBS" install) \
      >"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  else
    # shellcheck disable=SC2086
    emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
      -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" $options >"$build.log" 2>&1 ||
      { tail -n 30 "$build.log" >&2; exit 1; }
    cmake --build "$build" --parallel "$JOBS" >>"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
    cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  fi
  echo "$version" >"$stamp"
done
