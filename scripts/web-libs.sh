#!/usr/bin/env bash
# Builds the libraries of the web version (SDL2, zlib, libspng, SQLite, FreeType, HarfBuzz,
# SDL2_ttf, libogg, libvorbis, SDL2_mixer, and libjpeg-turbo, libwebp and libexif for levels
# made from the player's photo) from Debian's own source packages with Debian's emscripten, into a
# cache outside the checkout, and prints the prefix that holds them.
#
# Debian's emscripten has a frozen cache, so its ports cannot be used: every library is built
# here. The build takes minutes (SDL2's configure alone runs an emcc link per check), so it
# happens once per machine: the cache folder is named after the Debian versions of the sources,
# the emscripten version and this script's own text (its flags), and any change to one of
# those builds a new prefix beside the old.
#
#   DW_WEB_CACHE  where prefixes live (default: ~/.cache/dapplewick/web-libs)
#   DW_WEB_JOBS   parallel jobs (default: at most 6; the machine is usually shared)
#   --print-key   print the cache key and exit, without building
set -euo pipefail

cache_root=${DW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dapplewick/web-libs}
jobs=${DW_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
export NODE_PATH=/usr/share/nodejs   # emcc's JavaScript optimiser needs Debian's node-acorn

# Source package, and the installed binary package whose source version we build.
sources=(
  "libsdl2 libsdl2-dev"
  "zlib zlib1g-dev"
  "libspng libspng-dev"
  "sqlite3 libsqlite3-dev"
  "freetype libfreetype-dev"
  "harfbuzz libharfbuzz-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "libjpeg-turbo libturbojpeg0-dev"
  "libwebp libwebp-dev"
  "libexif libexif-dev"
)

# The Debian version of a source package: the one installed, else apt's candidate.
source_version() {
  local bin=$1 v
  v=$(dpkg-query -W -f='${db:Status-Status} ${source:Version}' "$bin" 2>/dev/null || true)
  if [[ $v == installed\ * ]]; then
    echo "${v#installed }"
    return
  fi
  v=$(apt-cache policy "$bin" | awk '/Candidate:/ {print $2}')
  if [[ -z $v || $v == "(none)" ]]; then
    echo "web-libs: no Debian version known for $bin (run apt-get update)" >&2
    exit 1
  fi
  echo "$v"
}

declare -A version
key_text="emscripten $(dpkg-query -W -f='${Version}' emscripten)"$'\n'
for entry in "${sources[@]}"; do
  read -r src bin <<<"$entry"
  version[$src]=$(source_version "$bin")
  key_text+="$src ${version[$src]}"$'\n'
done
# The recipe is this script: its lines, less the comments, are part of the key.
key_text+="recipe $(grep -v '^[[:space:]]*#' "${BASH_SOURCE[0]}" | sha256sum | cut -d' ' -f1)"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)

if [[ ${1:-} == --print-key ]]; then
  echo "$key"
  exit 0
fi

prefix=$cache_root/$key
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
# One build at a time per cache: a second caller waits, then finds the finished prefix.
exec 9>"$cache_root/.lock"
flock 9
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

work=$cache_root/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/build" "$work/apt/lists/partial"
log=$work/build.log
echo "web-libs: building into $prefix (log: $log)" >&2

# Sources: a deb-src list of our own (outside /etc/apt) for the suite this machine runs.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
uri=${uri:-http://deb.debian.org/debian}
printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
  "$uri" "$suite" "$suite" "${uri%/debian}/debian-security" "$suite" >"$work/apt/src.sources"
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt"
          -o Dir::State::Lists="$work/apt/lists")
apt-get "${apt_opts[@]}" update -q >>"$log" 2>&1 || true
cd "$work/src"
for entry in "${sources[@]}"; do
  read -r src _ <<<"$entry"
  apt-get "${apt_opts[@]}" source --download-only "$src=${version[$src]}" >>"$log" 2>&1 ||
    { echo "web-libs: cannot fetch the source of $src ${version[$src]} (see $log)" >&2; exit 1; }
done
for dsc in *.dsc; do
  dpkg-source --no-check -x "$dsc" >>"$log" 2>&1
done
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# Built in place (CMake and pkg-config files keep absolute paths); .complete marks it whole.
stage=$prefix
mkdir -p "$stage/lib" "$stage/include"
step() { echo "web-libs: $1" >&2; echo "== $1" >>"$log"; }
run() { nice -n 10 "$@" >>"$log" 2>&1; }
cmake_lib() {  # NAME SOURCE-DIR CMAKE-ARGS...
  local name=$1 dir=$2
  shift 2
  mkdir -p "$work/build/$name"
  (cd "$work/build/$name" &&
   run emcmake cmake "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
     -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF "$@" &&
   run emmake make -j"$jobs" install)
}

step "SDL2"   # its configure takes minutes: each check is an emcc link
cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

step "zlib"   # the +dfsg tarball lacks win32/zlib1.rc, which its CMakeLists needs
cp -a "$(srcdir zlib)" "$work/build/zlib"
(cd "$work/build/zlib" && run emconfigure ./configure --static --prefix="$stage" &&
 run emmake make -j"$jobs" libz.a && run emmake make install)

step "libspng"   # one C file; its CMake cannot build a static library alone
spng=$(srcdir libspng)
mkdir -p "$work/build/spng"
(cd "$work/build/spng" &&
 run emcc -O2 -std=c99 -DSPNG_STATIC -I"$stage/include" -c "$spng/spng/spng.c" -o spng.o &&
 run emar rcs "$stage/lib/libspng.a" spng.o && cp "$spng/spng/spng.h" "$stage/include/")

step "SQLite"   # Debian ships the canonical tree: make the amalgamation with the host tools
sqlite=$(srcdir sqlite3)
mkdir -p "$work/build/sqlite-host" "$work/build/sqlite"
(cd "$work/build/sqlite-host" && run "$sqlite/configure" --disable-tcl &&
 run make -j"$jobs" sqlite3.c)
(cd "$work/build/sqlite" &&
 run emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
   -DSQLITE_DQS=0 -c ../sqlite-host/sqlite3.c -o sqlite3.o &&
 run emar rcs "$stage/lib/libsqlite3.a" sqlite3.o &&
 cp ../sqlite-host/sqlite3.h ../sqlite-host/sqlite3ext.h "$stage/include/")

step "FreeType"   # with our zlib: its own copy exports the same symbols and clashes at link
cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON

step "HarfBuzz"
cmake_lib harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
  -DHB_BUILD_TESTS=OFF

step "SDL2_ttf"
cmake_lib sdl2ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
  -DSDL2TTF_SAMPLES=OFF

# libogg's CMake checks find no 16-bit type under emcc, so both use their configure scripts,
# told they cross-compile: a host triple configure knows (emscripten is not one of them), that
# adds no x86 compiler flags of its own.
autoconf_lib() {  # NAME SOURCE-DIR CONFIGURE-ARGS...
  local name=$1 dir=$2
  shift 2
  cp -a "$dir" "$work/build/$name"
  (cd "$work/build/$name" &&
   PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" run emconfigure ./configure --host=x86_64-pc-linux-gnu \
     --disable-shared --enable-static --prefix="$stage" "$@" &&
   run emmake make -j"$jobs" install)
}

step "libogg"
autoconf_lib ogg "$(srcdir libogg)"

step "libvorbis"
autoconf_lib vorbis "$(srcdir libvorbis)" --disable-docs --disable-examples --disable-oggtest --with-ogg="$stage"

step "SDL2_mixer"   # WAV, and Ogg Vorbis through libvorbisfile: the page's sounds are Ogg
cmake_lib sdl2mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_WAVE=ON

# emcc's compile checks cannot read a type's size from the object they build, so CMake would
# guess a word size jchuff.c refuses: wasm32's size_t and unsigned long are 4 bytes. No SIMD:
# its sources are x86 and Arm assembly.
step "libjpeg-turbo"
cmake_lib jpeg "$(srcdir libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
  -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE \
  -DUNSIGNED_LONG=4

step "libwebp"   # decoding only; the page runs without threads
cmake_lib webp "$(srcdir libwebp)" -DWEBP_ENABLE_SIMD=OFF -DWEBP_USE_THREAD=OFF \
  -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
  -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF \
  -DWEBP_BUILD_EXTRAS=OFF

step "libexif"   # Debian's tarball has no configure script: make it with the host autotools
cp -a "$(srcdir libexif)" "$work/build/exif-src"
(cd "$work/build/exif-src" && run autoreconf -fi)
autoconf_lib exif "$work/build/exif-src" --disable-nls --disable-docs

printf '%s\n' "$key_text" >"$prefix/.versions"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
