#!/usr/bin/env bash
# Runs one libFuzzer target for a while on its seed corpus:
#   scripts/fuzz.sh TARGET SECONDS [extra libFuzzer flags]
# TARGET is a name from tests/fuzz (api_call, snapshot_load, bridge_dispatch,
# window_state, image_bytes, scheme_path) or `all` for each in turn. The seeds
# in tests/fuzz/corpus/<target> stay as committed; what the run learns goes to
# build/fuzz/corpus/<target>, and an input that breaks something is written to
# build/fuzz/crashes/<target>/ (the exit status is then not zero). Needs the
# fuzz build (scripts/build.sh makes it when clang is installed).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer flags]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

if [ "$target" = all ]; then
  source scripts/fuzz-targets.sh
  for t in "${core_fuzz_targets[@]}" "${shell_fuzz_targets[@]}"; do
    "$0" "$t" "$seconds" "$@"
  done
  exit 0
fi

binary=build/fuzz/tests/fuzz/${target}_fuzz
if [ ! -x "$binary" ]; then
  echo "no fuzz target $binary (build it: cmake --build build/fuzz --target ${target}_fuzz)" >&2
  exit 2
fi
seeds=tests/fuzz/corpus/$target
work=build/fuzz/corpus/$target
crashes=build/fuzz/crashes/$target
mkdir -p "$work" "$crashes"
flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
       -artifact_prefix="$crashes/")
[ -f "tests/fuzz/$target.dict" ] && flags+=(-dict="tests/fuzz/$target.dict")

# Leaks of a run that stops early are not findings; ASan's own checks stay on.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "== fuzzing $target for ${seconds}s"
"$binary" "${flags[@]}" "$@" "$work" "$seeds"
