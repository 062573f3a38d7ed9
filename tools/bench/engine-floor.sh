#!/usr/bin/env bash
# Builds tools/bench/engine-floor.c into a temporary folder and prints the
# program's path (for BENCH_PEER of startup.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${TMPDIR:-/tmp}/markleaf-engine-floor
cc -O2 -Wall -Werror -o "$out" "$here/engine-floor.c" $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
echo "$out"
