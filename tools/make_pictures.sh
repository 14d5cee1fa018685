#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every picture of the game: avatars, finish-card kids, menu pictures and the chapter
# pictures of the content manifests (tools/content/<Mode>.pictures.tsv), from the Fluent Emoji
# flat art. The art package is installed with npm into a temporary folder for the run and
# removed afterwards; only the SVGs made from it are kept.
#
#   tools/make_pictures.sh                 build everything
#   tools/make_pictures.sh --check         only check the SVGs already built
#   tools/make_pictures.sh --sheets DIR    also draw contact sheets into DIR (outside the repository)
#   tools/make_pictures.sh --help          all options
#
# Needs python3 and npm (and rsvg-convert and ImageMagick's montage for --sheets).
set -e
exec python3 "$(dirname "$0")/pictures/build.py" "$@"
