#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the C libraries the browser build stands on (SDL2, SDL2_ttf with
# FreeType and HarfBuzz, SDL2_image with SVG, SDL2_mixer with Ogg Vorbis,
# SQLite) to WebAssembly with Debian's emscripten, from Debian's own source
# packages at the versions pinned in tools/web/sources.txt.
#
# Safe to run again: the result is cached outside the clone, under
#   ${STORY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/story-stars-web}/<key>
# where <key> is a digest of the pinned versions and of this script, so a
# warm run only checks and prints the folder. The last line printed is the
# prefix (include/ and lib/) that the web preset reads as STORY_WEB_PREFIX.
#
# As root it installs what is missing (emscripten, and with --browser the
# headless browser and its WebDriver). Without deb-src lines on the machine
# it fetches the sources through a private apt state in the cache folder
# (see below). JOBS (default: all cores) bounds parallel compiles.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
sources="$here/web/sources.txt"
jobs=${JOBS:-$(nproc)}
browser=0
[ "${1:-}" = "--browser" ] && browser=1

say() { echo "web-deps: $*" >&2; }

# Debian packages: the compiler, the tools that make SQLite's single source
# file, and (for the browser test) the browser.
packages="emscripten nodejs dpkg-dev tcl make cmake python3"
[ "$browser" = 1 ] && packages="$packages chromium chromium-driver"
missing=""
for pkg in $packages; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $pkg"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        say "missing packages:$missing (run this script as root, or apt-get install them)"
        exit 1
    fi
    say "installing:$missing"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# Debian's emscripten finds its JavaScript modules here.
export NODE_PATH=/usr/share/nodejs

key=$( (grep -v '^#' "$sources"; cat "$0"; emcc --version | head -1) | sha256sum | cut -c1-16)
cache=${STORY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/story-stars-web}
prefix="$cache/$key"
if [ -f "$prefix/done" ]; then
    say "cached: $prefix"
    echo "$prefix"
    exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"

# apt-get source needs deb-src lines. When the machine has none, this script
# does not add them to its apt sources: it says so, and keeps a private apt
# state in the cache folder (APT_CONFIG: its own source lists, made from the
# machine's deb lines with deb-src added, and its own package lists), which
# needs no root and leaves the machine's apt as it was.
private_apt() {
    apt_dir="$cache/apt"
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    : >"$apt_dir/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list >>"$apt_dir/sources.list" || true
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
    fi
    for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        case "$file" in
        *.list) { grep '^deb ' "$file" || true; sed -n 's/^deb /deb-src /p' "$file"; } >>"$apt_dir/sources.list" ;;
        *.sources) sed 's/^Types: deb$/Types: deb deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")" ;;
        esac
    done
    cat >"$apt_dir/apt.conf" <<CONF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
CONF
    export APT_CONFIG="$apt_dir/apt.conf"
    apt-get update -qq >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; say "apt-get update of the private apt state failed"; exit 1; }
}

first=$(grep -v '^#' "$sources" | sed '/^[[:space:]]*$/d' | head -1)
if ! apt-cache showsrc "${first% *}" 2>/dev/null | grep -q '^Version'; then
    say "this machine's apt sources have no deb-src lines; they stay as they are: the source packages"
    say "come through a private apt state in $cache/apt (APT_CONFIG), made from its deb lines"
    private_apt
fi

say "fetching the pinned source packages"
grep -v '^#' "$sources" | sed '/^[[:space:]]*$/d' | while read -r name version; do
    (cd "$work/src" && apt-get source -qq --only-source "$name=$version" >"$work/fetch.log" 2>&1) ||
        { cat "$work/fetch.log" >&2; say "cannot fetch $name $version (update tools/web/sources.txt)"; exit 1; }
done
dir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

flags="-O2"
export CFLAGS="$flags" CXXFLAGS="$flags"

cmake_build() {  # cmake_build NAME SOURCE_DIR [cmake options...]
    name=$1
    src=$2
    shift 2
    say "building $name"
    emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$work/$name.log" 2>&1 ||
        { tail -40 "$work/$name.log" >&2; exit 1; }
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
        { tail -40 "$work/$name.log" >&2; exit 1; }
}

cmake_build sdl2 "$(dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

cmake_build freetype "$(dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_build harfbuzz "$(dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_TESTS=OFF

cmake_build ttf "$(dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF

cmake_build image "$(dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# libogg's size checks cannot read emscripten's output; wasm32's sizes.
sizes=""
for pair in INT16_SIZE=2 UINT16_SIZE=2 U_INT16_SIZE=2 INT32_SIZE=4 UINT32_SIZE=4 U_INT32_SIZE=4 INT64_SIZE=8 \
    SHORT_SIZE=2 INT_SIZE=4 LONG_SIZE=4 LONG_LONG_SIZE=8; do
    sizes="$sizes -D$pair -DHAVE_${pair%=*}=TRUE"
done
# shellcheck disable=SC2086
cmake_build ogg "$(dir libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF $sizes

cmake_build vorbis "$(dir libvorbis)" -DBUILD_TESTING=OFF

cmake_build mixer "$(dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF

# SQLite: its single source file is generated by the host's tools (tclsh),
# then compiled once to WebAssembly. One page is the only user of its file,
# so connections lock it exclusively: WAL then keeps its index in memory
# instead of a shared-memory file, which the browser's file system lacks.
say "building sqlite"
sqlite_src=$(dir sqlite3)
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sqlite_src/configure" --disable-tcl >"$work/sqlite.log" 2>&1 &&
    make sqlite3.c >>"$work/sqlite.log" 2>&1) || { tail -40 "$work/sqlite.log" >&2; exit 1; }
(cd "$work/build-sqlite" &&
    emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -c sqlite3.c -o sqlite3.o &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") >>"$work/sqlite.log" 2>&1 ||
    { tail -40 "$work/sqlite.log" >&2; exit 1; }

grep -v '^#' "$sources" >"$prefix/sources.txt"
rm -rf "$work"
touch "$prefix/done"
say "built: $prefix"
echo "$prefix"
