#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test.
#   tools/test.sh             the release build
#   tools/test.sh --sanitize  the debug build with AddressSanitizer and UBSan
#   tools/test.sh --clang     an unoptimised build with clang, warnings as errors
# In CI (CI=true) every build treats compiler warnings as errors.
set -eu
cd "$(dirname "$0")/.."
preset=release
case "${1:-}" in
    --sanitize) preset=debug ;;
    --clang) preset=clang ;;
esac
werror=OFF
if [ "${CI:-}" = "true" ] || [ "$preset" = "clang" ]; then
    werror=ON
fi
./tools/install-deps.sh --test
# Each library includes only the folders it declares (a second of work).
python3 tools/check-floors.py
cmake --preset "$preset" -DSTORY_WERROR="$werror" >/dev/null
cmake --build --preset "$preset"
# The tests are independent processes: run as many at once as the machine
# has cores (nproc counts only the cores this process may use, so a run
# pinned with taskset sizes itself to them).
ctest --preset "$preset" --parallel "$(nproc)"
# The picture builder's own checks (the pictures themselves are committed),
# the floor check's and the licence-line tool's.
python3 -m unittest discover -s tools/pictures -p 'test_*.py'
python3 -m unittest discover -s tools -p 'test_check_floors.py'
python3 -m unittest discover -s tools -p 'test_spdx.py'
# Every file carries its licence line or is named by debian/copyright.
python3 tools/spdx.py --check
