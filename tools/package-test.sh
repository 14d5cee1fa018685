#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source and binary packages the way a distribution does
# (dpkg-buildpackage from an upstream tarball and debian/) and checks them:
#   1. lintian finds no error or warning in the source or the binary package;
#   2. the program is hardened (hardening-check);
#   3. a second build, in another folder, gives the same .deb byte for byte;
#   4. no placeholder address (".example") is anywhere in the package;
#   5. unpacked into a temporary folder, the game finds its resources next
#      to its own program and draws the same first screen as the build tree;
#      STORY_STARS_RESOURCES still overrides where it looks;
#   6. installed with dpkg -i, `story-stars` runs from PATH and draws that
#      screen too; purged with dpkg -P, it leaves none of its files behind.
# Step 6 changes the machine, so it needs root (as CI runs) and refuses to
# touch a story-stars package that is already installed.
# The packages are built without their test suite (DEB_BUILD_OPTIONS=nocheck):
# tools/test.sh runs it. JOBS sets the build's parallel jobs (default: all).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
# Where the game looks and keeps its data is what this checks: nothing of the
# caller's environment decides it.
unset STORY_STARS_RESOURCES STORY_STARS_DATA_DIR
# Two builds must each compile everything for their comparison to mean anything.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER

./tools/install-deps.sh --test
cmake --preset release >/dev/null
cmake --build --preset release --target story-stars

work=$(mktemp -d -t story-stars-package.XXXXXX)
installed_here=""
cleanup() {
    if [ -n "$installed_here" ]; then
        dpkg -P story-stars >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "package-test: $*" >&2
    exit 1
}

# True when dpkg holds nothing of the package (not even its configuration).
package_absent() {
    state=$(dpkg-query -W -f='${Status}' story-stars 2>/dev/null || true)
    case "$state" in
    "" | *not-installed) return 0 ;;
    *) return 1 ;;
    esac
}

# Those of the package's paths that exist on this machine now.
existing_paths() {
    while read -r path; do
        if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
    done <"$work/paths"
}

# The game draws offscreen and plays into no sound device, with its saved
# data and any home files in the temporary folder. A run is bounded in time.
game() {
    env HOME="$work/home" XDG_DATA_HOME="$work/home/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$@"
}

# dpkg waits for nobody: retry while another install holds its lock.
dpkg_retrying() {
    tries=0
    while ! dpkg "$@" 2>"$work/dpkg.err"; do
        tries=$((tries + 1))
        if ! grep -q 'lock' "$work/dpkg.err" || [ "$tries" -ge 40 ]; then
            cat "$work/dpkg.err" >&2
            return 1
        fi
        sleep 3
    done
}

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
epoch=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)

echo "== The upstream tarball story-stars_$upstream.orig.tar.xz"
# What git knows of the tree as it is now (changes not yet committed too),
# without debian/, with fixed dates and owners so that it is the same each time.
git ls-files -z --cached --others --exclude-standard | tr '\0' '\n' | grep -v '^debian/' | while read -r path; do
    [ -f "$path" ] && printf '%s\n' "$path"
done >"$work/files"
tar -C "$root" --create --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode='u+rw,go+r,go-w' \
    --transform "s:^:story-stars-$upstream/:" --verbatim-files-from --files-from="$work/files" \
    --file="$work/story-stars_$upstream.orig.tar" || fail "the upstream tarball could not be made"
xz -6 -T1 "$work/story-stars_$upstream.orig.tar" || fail "the upstream tarball could not be compressed"

# Builds the source and binary packages in folder $1 (a different one each
# time: the build path must not show in the result).
build_packages() {
    mkdir -p "$1"
    cp "$work/story-stars_$upstream.orig.tar.xz" "$1/"
    tar -C "$1" -xf "$1/story-stars_$upstream.orig.tar.xz"
    cp -R debian "$1/story-stars-$upstream/"
    (cd "$1/story-stars-$upstream" &&
        DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc >"$1/build.log" 2>&1) || {
        tail -50 "$1/build.log" >&2
        fail "dpkg-buildpackage failed in $1 (log above)"
    }
}

echo "== dpkg-buildpackage"
build_packages "$work/first"
deb="$work/first/story-stars_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "dpkg-buildpackage made no $(basename "$deb")"
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Depends
if grep -q 'warning' "$work/first/build.log"; then
    grep 'warning' "$work/first/build.log" >&2
    fail "the package build prints warnings"
fi

echo "== lintian"
# A first upload closes its ITP bug, whose number only the upload can name.
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
    "$work/first/story-stars_${version}_$(dpkg --print-architecture).changes" || fail "lintian reports errors or warnings"

echo "== hardening-check"
dpkg-deb -x "$deb" "$work/unpacked"
# What Debian 12's dpkg-buildflags gives: PIE, stack protector, fortified
# functions, read-only relocations, immediate binding (control-flow
# protection is not among its amd64 flags, so it is not asked for).
hardening-check --nocfprotection "$work/unpacked/usr/bin/story-stars" || fail "the program is not hardened"

echo "== No placeholder address"
dpkg-deb -e "$deb" "$work/control"
if grep -r -l -a -F '.example' "$work/unpacked" "$work/control" >"$work/placeholders"; then
    cat "$work/placeholders" >&2
    fail "the package names a placeholder address (.example) in the files above"
fi

echo "== Reproducible: a second build elsewhere"
build_packages "$work/second/elsewhere"
if ! cmp -s "$deb" "$work/second/elsewhere/$(basename "$deb")"; then
    dpkg-deb -x "$work/second/elsewhere/$(basename "$deb")" "$work/unpacked-second"
    diff -r "$work/unpacked" "$work/unpacked-second" >&2 || true
    fail "two builds of the same source differ"
fi
echo "ok: both builds made the same $(basename "$deb")"

# Every path the package holds (folders such as /usr/bin included: those
# exist before and after, which the comparison at the end allows).
dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | sed 's:/$::' | grep . >"$work/paths"
for expected in /usr/bin/story-stars /usr/share/story-stars/MainScene.json /usr/share/story-stars/Localization/es.mo \
    /usr/share/story-stars/Settings.json /usr/share/doc/story-stars/CREDITS.md \
    /usr/share/applications/org.storystars.StoryStars.desktop \
    /usr/share/metainfo/org.storystars.StoryStars.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/org.storystars.StoryStars.svg \
    /usr/share/icons/hicolor/16x16/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/22x22/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/24x24/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/32x32/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/48x48/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/256x256/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/512x512/apps/org.storystars.StoryStars.png \
    /usr/share/man/man1/story-stars.1.gz /usr/share/doc/story-stars/copyright \
    /usr/share/doc/story-stars/changelog.Debian.gz; do
    grep -qx "$expected" "$work/paths" || fail "the package lacks $expected"
done
if grep -q '\.po$\|CMakeLists\.txt$' "$work/paths"; then
    fail "the package carries build sources"
fi

echo "== The build tree's first screen"
game "$root/build/release/App/story-stars" --data-dir "$work/data-build" --screenshot "$work/build.png" >/dev/null
[ -s "$work/build.png" ] || fail "the build tree's game wrote no screenshot"

echo "== Unpacked into a temporary folder"
game "$work/unpacked/usr/bin/story-stars" --data-dir "$work/data-unpacked" --screenshot "$work/unpacked.png" >/dev/null ||
    fail "the unpacked game did not run"
cmp -s "$work/build.png" "$work/unpacked.png" || fail "the unpacked game draws another first screen than the build tree"
mkdir "$work/no-resources"
if game env STORY_STARS_RESOURCES="$work/no-resources" "$work/unpacked/usr/bin/story-stars" --data-dir "$work/data-empty" \
    --screenshot "$work/empty.png" >/dev/null 2>"$work/empty.err"; then
    fail "STORY_STARS_RESOURCES pointing at an empty folder did not stop the unpacked game"
fi
grep -q 'There is no scene MainScene' "$work/empty.err" || fail "unexpected error: $(cat "$work/empty.err")"
echo "ok: resources found next to the program; STORY_STARS_RESOURCES overrides them"

echo "== Installed with dpkg -i"
if [ "$(id -u)" -ne 0 ]; then
    fail "installing needs root (CI runs as root); the checks above passed"
fi
package_absent || fail "story-stars is already installed here ($state); remove it first (dpkg -P story-stars)"
existing_paths >"$work/before"
installed_here=yes
dpkg_retrying -i "$deb" >/dev/null || fail "dpkg -i failed"
[ "$(command -v story-stars)" = /usr/bin/story-stars ] || fail "story-stars is not on PATH as /usr/bin/story-stars"
game story-stars --data-dir "$work/data-installed" --screenshot "$work/installed.png" >/dev/null ||
    fail "the installed game did not run"
cmp -s "$work/build.png" "$work/installed.png" || fail "the installed game draws another first screen than the build tree"
echo "ok: story-stars runs from PATH"

echo "== Removed with dpkg -P"
dpkg_retrying -P story-stars >/dev/null || fail "dpkg -P failed"
installed_here=""
package_absent || fail "dpkg still holds story-stars ($state)"
existing_paths >"$work/after"
if ! cmp -s "$work/before" "$work/after"; then
    echo "Left behind:" >&2
    diff "$work/before" "$work/after" >&2 || true
    fail "removing the package left files behind"
fi
echo "ok: nothing left behind ($(wc -l <"$work/paths") paths checked)"
echo "package-test: all checks passed"
