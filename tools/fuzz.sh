#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each one for a bounded time.
#   tools/fuzz.sh              60 seconds per target
#   tools/fuzz.sh 3600         an hour per target
#   tools/fuzz.sh 600 mo_catalog_fuzzer   one target only
# Each target starts from its committed seeds (fuzz/corpus/<target>) and
# keeps what it finds in build/fuzz/corpus/<target>; a crash leaves its
# input in build/fuzz/artifacts and ends the script with a non-zero status.
set -eu
cd "$(dirname "$0")/.."
./tools/install-deps.sh --test
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
targets=${*:-"chapters_file_fuzzer saved_data_fuzzer template_fuzzer mo_catalog_fuzzer readers_file_fuzzer picture_cache_fuzzer"}
build=build/fuzz
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DSTORY_BUILD_FUZZERS=ON -DSTORY_BUILD_TESTS=OFF -DSTORY_BUILD_BENCHMARKS=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets

mkdir -p "$build/artifacts"
status=0
for target in $targets; do
    mkdir -p "$build/corpus/$target"
    echo "== $target: $seconds s"
    if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "fuzz/corpus/$target" 2>"$build/$target.log"; then
        tail -n 60 "$build/$target.log"
        echo "== $target found a fault; its input is in $build/artifacts"
        status=1
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" || true
    fi
done
exit $status
