#!/usr/bin/env bash
# Start-up benchmark of the real app under its own Xvfb (1920x1080):
#   tools/bench/startup.sh [-n RUNS] [BINARY...]
# For each binary (default build/native/markleaf) and each run, launches it
# with a stub capture tool that records when it ran and hands over a
# 1920x1080 PNG, and times window mapped, first painted page content, capture
# tool started, window back and screenshot framed, then the PSS of the app and
# its web processes. Binaries are alternated run by run, so that a change of
# load on the machine hits them alike. Prints each run, then medians; last, one
# first start per binary in a new home (no caches, no window state).
# BENCH_PEER='cmd args' also times another program's first paint (map and
# paint only) in the same runs, as a yardstick. BENCH_CAPTURES=N adds N more
# captures to each start (a second instance with --capture) and prints the PSS
# after each: what a session keeps. PSS splits shared library pages among all
# processes that map them, so it falls while other programs with the same
# libraries run; USS (the private pages) does not, and is printed beside it.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
runs=5
while getopts n: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=("$root/build/native/markleaf")

work=$(mktemp -d /tmp/markleaf-startup.XXXXXX)
xvfb_pid=
bus_pid=
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

probe="$work/startup-probe"
cc -O2 -Wall -o "$probe" "$root/tools/bench/startup-probe.c" -lX11 -lXtst

# The stub's image: noise on the left (a large file for its size: 2.8 MB),
# the marker colour on the right (what "framed" looks for); 8 bits a channel
# as capture tools write them (noise alone would make it 16).
image="$work/screen.png"
convert -size 960x1080 xc:gray50 -seed 7 +noise Random \( -size 960x1080 xc:'#e0109a' \) +append -depth 8 +repage "$image"
stub="$work/capture-stub"
cat >"$stub" <<EOF
#!/bin/sh
date +%s%N > "$work/stamp"
cp "$image" "\$1"
EOF
chmod +x "$stub"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY=$display
# One session bus for every start, as on a desktop: the accessibility bus that
# the first start brings up stays for the others, and a second instance finds
# no first one left over (each start is ended before the next).
eval "$(dbus-launch --sh-syntax)"
bus_pid=$DBUS_SESSION_BUS_PID

# One start; $1 = binary, $2 = home folder.
start_once() {
  rm -f "$work/stamp"
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$2" \
    MARKLEAF_CAPTURE_COMMAND="$stub {file}" \
    "$probe" -f "$work/stamp" -m e0109a ${BENCH_CAPTURES:+-r "$BENCH_CAPTURES"} -- "$1" 2>/dev/null |
    grep -E "^(map_ms|session_pss_kB|session_uss_kB)=" || true
}

results="$work/results"
: >"$results"
# A warm-up start per binary fills the caches that the timed starts find.
for i in "${!binaries[@]}"; do
  mkdir -p "$work/home$i"
  BENCH_CAPTURES='' start_once "${binaries[$i]}" "$work/home$i" >/dev/null
done
for run in $(seq "$runs"); do
  for i in "${!binaries[@]}"; do
    line=$(start_once "${binaries[$i]}" "$work/home$i")
    echo "[$i] run $run: $line"
    echo "$i $line" >>"$results"
  done
  if [ -n "${BENCH_PEER:-}" ]; then
    # shellcheck disable=SC2086
    line=$(HOME="$work/peer-home" "$probe" -- $BENCH_PEER 2>/dev/null | grep "^map_ms=" || true)
    echo "[peer] run $run: $line"
    echo "peer $line" >>"$results"
  fi
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
field() { grep "^$1 " "$results" | tr ' ' '\n' | sed -n "s/^$2=//p" | awk '$1 >= 0'; }
echo "medians of $runs (ms after launch; PSS in MiB), load: $(cut -d' ' -f1-3 /proc/loadavg)"
for key in "${!binaries[@]}" ${BENCH_PEER:+peer}; do
  if [ "$key" = peer ]; then name=$BENCH_PEER; else name=${binaries[$key]}; fi
  pss=$(field "$key" pss_kB | median)
  uss=$(field "$key" uss_kB | median)
  printf '[%s] %s\n  mapped %s  painted %s  capture %s  back %s  framed %s  pss %s  uss %s\n' "$key" "$name" \
    "$(field "$key" map_ms | median)" "$(field "$key" paint_ms | median)" "$(field "$key" capture_ms | median)" \
    "$(field "$key" remap_ms | median)" "$(field "$key" framed_ms | median)" \
    "$([ "$pss" = - ] && echo - || echo "$((${pss%.*} / 1024))")" "$([ "$uss" = - ] && echo - || echo "$((${uss%.*} / 1024))")"
done

for i in "${!binaries[@]}"; do
  echo "[$i] new home: $(BENCH_CAPTURES='' start_once "${binaries[$i]}" "$(mktemp -d "$work/fresh.XXXXXX")")"
done
