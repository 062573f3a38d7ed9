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

# The hostile-input build (cmake/fuzzing.cmake): the core and shell unit tests
# under ASan and UBSan plus the libFuzzer targets, compiled by clang into
# build/fuzz: made with MARKLEAF_FUZZ_BUILD=1, or =shell for the shell's half
# alone (needs clang's fuzzer runtime; see scripts/fuzz-targets.sh).
source scripts/fuzz-targets.sh
scope=$(fuzz_scope)
fuzzer_runtime=$(clang++ -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-x86_64.a
if [ "$scope" != none ] && [ -f "$fuzzer_runtime" ]; then
  if [ ! -f build/fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE= \
      -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" -DMARKLEAF_FUZZ=ON \
      -DMARKLEAF_PAGE_DIR="$root/build/page" "${launcher[@]}" >/dev/null
  fi
  targets=(shell_tests "${shell_fuzz_targets[@]/%/_fuzz}")
  [ "$scope" = all ] && targets+=(penvas_tests "${core_fuzz_targets[@]/%/_fuzz}")
  cmake --build build/fuzz -j "$jobs" --target "${targets[@]}"
elif [ "$scope" != none ]; then
  echo "build.sh: no clang fuzzer runtime ($fuzzer_runtime): skipping the sanitizer and fuzz build" >&2
fi
