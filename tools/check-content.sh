#!/bin/sh
# Checks every shipped chapters file: builds the content checker and runs it.
# Run it after any change under Resources/*/Chapters or Resources/*/ChapterImages.
# Besides the build, picture and shape checks it prints, per collection and
# language, how often the right answer is the longest option (failing above
# 40 %), and fails a picture level whose card picture is one of its options.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target content_tests
exec ./build/release/tests/Scripts/Content/content_tests "$@"
