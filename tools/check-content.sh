#!/bin/sh
# Checks every shipped chapters file: builds the content checker and runs it.
# Run it after any change under Resources/*/Chapters or Resources/*/ChapterImages.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target content_tests
exec ./build/release/tests/Scripts/Content/content_tests "$@"
