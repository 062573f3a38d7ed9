#!/usr/bin/env bash
# Installs what is missing, builds Markleaf and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Markleaf needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  echo "Start it from a desktop session (or under xvfb-run to try it headless)." >&2
  exit 1
fi
exec build/native/markleaf "$@"
