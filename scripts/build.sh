#!/usr/bin/env bash
# Builds everything in order: penvas core -> penvas.wasm -> page bundle ->
# asset table -> markleaf executable (plus the native tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${MARKLEAF_JOBS:-2}

# emcc's JavaScript optimiser needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f build/wasm/build.ninja ]; then
  emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/wasm -j "$jobs"

node tools/build-page.mjs --wasm build/wasm/penvas --out build/page

if [ ! -f build/native/build.ninja ]; then
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMARKLEAF_PAGE_DIR="$root/build/page" >/dev/null
fi
cmake --build build/native -j "$jobs"
