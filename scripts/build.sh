#!/usr/bin/env bash
# Builds everything in order: penvas core -> penvas.wasm -> page bundle ->
# asset table -> markleaf executable (plus the native tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${MARKLEAF_JOBS:-2}

# emcc's JavaScript optimiser needs Debian's acorn module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# ccache is optional: with it, rebuilds in another checkout of the tree (CI's
# fresh clone, a second work tree) reuse the objects compiled here.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
  export CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

if [ ! -f build/wasm/build.ninja ]; then
  emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
cmake --build build/wasm -j "$jobs"

node tools/build-page.mjs --wasm build/wasm/penvas --out build/page

if [ ! -f build/native/build.ninja ]; then
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMARKLEAF_PAGE_DIR="$root/build/page" "${launcher[@]}" >/dev/null
fi
cmake --build build/native -j "$jobs"
