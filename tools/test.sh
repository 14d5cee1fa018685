#!/bin/sh
# Installs what is missing, builds everything and runs every test.
#   tools/test.sh             the release build
#   tools/test.sh --sanitize  the debug build with AddressSanitizer and UBSan
set -eu
cd "$(dirname "$0")/.."
preset=release
if [ "${1:-}" = "--sanitize" ]; then
    preset=debug
fi
./tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
# The picture builder's own checks (the pictures themselves are committed).
python3 -m unittest discover -s tools/pictures -p 'test_*.py'
