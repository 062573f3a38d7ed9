#!/usr/bin/env bash
# Runs every test layer against an existing build (scripts/build.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== core layers (each folder of editor/src includes only the layers below it)"
tools/check-layers.sh

echo "== web layers (each folder of editor/web imports only the layers below it; no import circles)"
node tools/check-web-layers.mjs

echo "== native (CTest)"
ctest --test-dir build/native --output-on-failure -j 2

# The sanitizer pass, for the MARKLEAF_FUZZ_BUILD scope scripts/build.sh was
# given; without one, in full when build/fuzz holds a full build.
source scripts/fuzz-targets.sh
scope=$(fuzz_scope)
if [ "$scope" = none ] && [ -x build/fuzz/editor/tests/penvas_tests ]; then scope=all; fi
if [ "$scope" != none ] && [ -x build/fuzz/shell/tests/shell_tests ]; then
  echo "== native under ASan and UBSan (build/fuzz, $scope)"
  # Undefined behaviour and memory errors stop the test binary.
  sanitized=(build/fuzz/shell/tests/shell_tests)
  targets=("${shell_fuzz_targets[@]}")
  if [ "$scope" = all ]; then
    sanitized=(build/fuzz/editor/tests/penvas_tests "${sanitized[@]}")
    targets=("${core_fuzz_targets[@]}" "${targets[@]}")
  fi
  for binary in "${sanitized[@]}"; do
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$binary" --gtest_brief=1
  done

  echo "== fuzz targets, briefly, on their corpora"
  mkdir -p build/fuzz/logs
  for target in "${targets[@]}"; do
    log=build/fuzz/logs/$target.log
    if ! scripts/fuzz.sh "$target" "${MARKLEAF_FUZZ_SECONDS:-20}" >"$log" 2>&1; then
      tail -n 60 "$log"
      echo "fuzzing $target found an input that breaks something (see build/fuzz/crashes/$target)" >&2
      exit 1
    fi
    echo "$target: $(grep -E '^Done [0-9]+ runs' "$log" || true)"
  done
fi

echo "== TypeScript (strict, no emit)"
npx tsc --noEmit -p tsconfig.json

echo "== TypeScript unit tests"
node tools/build-tests.mjs
node --test build/ts-tests

echo "== browser end to end (headless Chromium)"
# A test that hangs fails after five minutes instead of holding the run.
node --test --test-concurrency=1 --test-timeout=300000 tests/e2e/browser

if compgen -G "tests/e2e/desktop/*.test.mjs" >/dev/null; then
  echo "== desktop end to end (markleaf under Xvfb)"
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    node --test --test-concurrency=1 --test-timeout=300000 tests/e2e/desktop
fi
