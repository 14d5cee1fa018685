#!/bin/sh
# Builds the Debian package from the release build tree and checks it the
# way a parent's machine would use it:
#   1. lintian finds no error in it (its warnings are printed);
#   2. unpacked into a temporary folder, the game finds its resources next
#      to its own program and draws the same first screen as the build tree;
#      STORY_STARS_RESOURCES still overrides where it looks;
#   3. installed with dpkg -i, `story-stars` runs from PATH and draws that
#      screen too; purged with dpkg -P, it leaves none of its files behind.
# Step 3 changes the machine, so it needs root (as CI runs) and refuses to
# touch a story-stars package that is already installed.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
# Where the game looks and keeps its data is what this checks: nothing of the
# caller's environment decides it.
unset STORY_STARS_RESOURCES STORY_STARS_DATA_DIR

./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release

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

fail() {
    echo "package-test: $*" >&2
    exit 1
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

echo "== Building the package"
cpack --config build/release/CPackConfig.cmake -G DEB -B "$work/deb" >"$work/cpack.log" || {
    cat "$work/cpack.log" >&2
    fail "cpack failed"
}
set -- "$work"/deb/story-stars_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one story-stars .deb, found: $*"
deb=$1
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Depends

echo "== lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

# Every path the package holds (folders such as /usr/bin included: those
# exist before and after, which the comparison at the end allows).
dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | sed 's:/$::' | grep . >"$work/paths"
for expected in /usr/bin/story-stars /usr/share/story-stars/MainScene.json /usr/share/story-stars/Localization/es.mo \
    /usr/share/story-stars/Licenses/CREDITS.md /usr/share/applications/org.storystars.StoryStars.desktop \
    /usr/share/metainfo/org.storystars.StoryStars.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/org.storystars.StoryStars.svg \
    /usr/share/icons/hicolor/48x48/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/64x64/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/128x128/apps/org.storystars.StoryStars.png \
    /usr/share/icons/hicolor/256x256/apps/org.storystars.StoryStars.png \
    /usr/share/man/man6/story-stars.6.gz /usr/share/doc/story-stars/copyright; do
    grep -qx "$expected" "$work/paths" || fail "the package lacks $expected"
done
if grep -q '\.po$\|CMakeLists\.txt$' "$work/paths"; then
    fail "the package carries build sources"
fi

echo "== The build tree's first screen"
game "$root/build/release/App/story-stars" --data-dir "$work/data-build" --screenshot "$work/build.png" >/dev/null
[ -s "$work/build.png" ] || fail "the build tree's game wrote no screenshot"

echo "== Unpacked into a temporary folder"
dpkg-deb -x "$deb" "$work/unpacked"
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
