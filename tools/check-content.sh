#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks every shipped chapters file: builds the content checker and runs it.
# Run it after any change under Resources/*/Chapters or Resources/*/ChapterImages.
# Besides the build, picture and shape checks it prints, per collection and
# language, each tell a guesser could win by without reading, and fails when
# one points at the right answer too often: the longest option (above 40 %)
# or the shortest (40 %); on questions, the option sharing the most words
# with the story (45 %) and the only option naming a person of the story
# (15 %); on text levels, the option sharing words with every other (40 %);
# on sentence picture levels, the picture sharing a feature with every other
# (40 %, from the picture descriptions in tools/content). It also fails a
# picture level whose card picture is one of its options.
set -eu
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target content_tests
exec ./build/release/tests/Scripts/Content/content_tests "$@"
