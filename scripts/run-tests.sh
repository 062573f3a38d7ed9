#!/usr/bin/env bash
# Runs every test layer against an existing build (scripts/build.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== native (CTest)"
ctest --test-dir build/native --output-on-failure -j 2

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
