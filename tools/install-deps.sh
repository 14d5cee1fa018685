#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of tools/dependencies.txt that are missing
# (what building and playing needs); with --test, those of
# tools/dependencies-test.txt too (tests, checks, packaging).
# Safe to run again: it does nothing when everything is there.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
lists="$here/dependencies.txt"
if [ "${1:-}" = "--test" ]; then
    lists="$lists $here/dependencies-test.txt"
fi
missing=""
# shellcheck disable=SC2086
for pkg in $(cat $lists | grep -v '^#' | sed '/^[[:space:]]*$/d'); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $pkg"
    fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages:$missing" >&2
    echo "Run as root:  apt-get update && apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
