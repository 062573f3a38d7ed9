#!/usr/bin/env bash
# Start-up benchmark of the real app under its own Xvfb (1920x1080):
#   tools/bench/startup.sh [-n RUNS] [BINARY...]
# For each binary (default build/native/markleaf) and each run, launches it
# twice with a stub capture tool that records when it ran and hands over a
# 1920x1000 PNG: once returning at once, once after 1.5 s of "picking". Times
# capture tool started, window mapped, first painted content and screenshot
# framed (and, for the slow pick, framed after the tool's end), how often the
# window was mapped, then the PSS of the app and its web processes. Binaries
# are alternated run by run, so that a change of load on the machine hits them
# alike. Peers run in the same runs as yardsticks (map and first paint, PSS):
# the web engine's own floor (tools/bench/engine-floor.c) and, when
# installed, `flameshot gui`; BENCH_PEER='cmd args' names one instead. Prints
# each run, then medians; then one session per binary: a start followed by
# BENCH_CAPTURES (default 10) captures handed over by `markleaf --capture`
# (window shown), with the time to the tool and the PSS after each; last, one
# first start per binary in a new home (no caches, no window state).
# PSS splits shared library pages among all processes that map them, so it
# falls while other programs with the same libraries run; USS (the private
# pages) does not, and is printed beside it.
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

# The stub's image: noise on the left (a large file for its size: 2.6 MB),
# the marker colour on the right (what "framed" looks for); 8 bits a channel
# as capture tools write them (noise alone would make it 16). 1000 px tall:
# no question about halving it.
image="$work/screen.png"
convert -size 960x1000 xc:gray50 -seed 7 +noise Random \( -size 960x1000 xc:'#e0109a' \) +append -depth 8 +repage "$image"
stub="$work/capture-stub"
cat >"$stub" <<EOF
#!/bin/sh
date +%s%N > "$work/stamp"
[ -n "\$BENCH_PICK" ] && sleep "\$BENCH_PICK"
cp "$image" "\$1"
date +%s%N > "$work/picked"
EOF
chmod +x "$stub"

peers=()
if [ -n "${BENCH_PEER:-}" ]; then
  peers=("$BENCH_PEER")
else
  peers=("$("$root/tools/bench/engine-floor.sh")")
  command -v flameshot >/dev/null 2>&1 && peers+=("flameshot gui")
fi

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

# One start; $1 = binary, $2 = home folder, $3 = seconds of picking, $4 =
# captures to follow it.
start_once() {
  rm -f "$work/stamp" "$work/picked"
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$2" \
    MARKLEAF_CAPTURE_COMMAND="$stub {file}" BENCH_PICK="$3" \
    "$probe" -f "$work/stamp" -e "$work/picked" -m e0109a ${4:+-r "$4"} -- "$1" 2>/dev/null |
    grep -E "^(map_ms|session_pss_kB|session_uss_kB|recapture_tool_ms)=" || true
}

results="$work/results"
: >"$results"
# A warm-up start per binary fills the caches that the timed starts find.
for i in "${!binaries[@]}"; do
  mkdir -p "$work/home$i"
  start_once "${binaries[$i]}" "$work/home$i" "" "" >/dev/null
done
for run in $(seq "$runs"); do
  for i in "${!binaries[@]}"; do
    line=$(start_once "${binaries[$i]}" "$work/home$i" "" "")
    echo "[$i] run $run: $line"
    echo "$i $line" >>"$results"
    line=$(start_once "${binaries[$i]}" "$work/home$i" 1.5 "")
    echo "[$i] run $run, 1.5 s pick: $line"
    echo "$i-pick $line" >>"$results"
  done
  for p in "${!peers[@]}"; do
    # shellcheck disable=SC2086
    line=$(HOME="$work/peer-home" "$probe" -- ${peers[$p]} 2>/dev/null | grep "^map_ms=" || true)
    echo "[peer $p] run $run: $line"
    echo "peer$p $line" >>"$results"
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
field() { grep "^$1 " "$results" | tr ' ' '\n' | sed -n "s/^$2=//p" | awk '$1 >= 0'; }
echo "medians of $runs (ms after launch; PSS in MiB), load: $(cut -d' ' -f1-3 /proc/loadavg)"
mib() { [ "$1" = - ] && echo - || echo "$((${1%.*} / 1024))"; }
for i in "${!binaries[@]}"; do
  picked=$(paste -d' ' <(field "$i-pick" framed_ms) <(field "$i-pick" picked_ms) | awk 'NF == 2 { print $1 - $2 }' | median)
  printf '[%s] %s\n  tool started %s  mapped %s  painted %s  framed %s  maps %s  pss %s  uss %s\n' "$i" "${binaries[$i]}" \
    "$(field "$i" capture_ms | median)" "$(field "$i" map_ms | median)" "$(field "$i" paint_ms | median)" \
    "$(field "$i" framed_ms | median)" "$(field "$i" maps | median)" \
    "$(mib "$(field "$i" pss_kB | median)")" "$(mib "$(field "$i" uss_kB | median)")"
  printf '  after 1.5 s of picking: tool started %s  framed %s  tool end -> framed %s  maps %s\n' \
    "$(field "$i-pick" capture_ms | median)" "$(field "$i-pick" framed_ms | median)" "$picked" \
    "$(field "$i-pick" maps | median)"
done
for p in "${!peers[@]}"; do
  printf '[peer %s] %s\n  mapped %s  painted %s  pss %s  uss %s\n' "$p" "${peers[$p]}" \
    "$(field "peer$p" map_ms | median)" "$(field "peer$p" paint_ms | median)" \
    "$(mib "$(field "peer$p" pss_kB | median)")" "$(mib "$(field "peer$p" uss_kB | median)")"
done

captures=${BENCH_CAPTURES:-10}
if [ "$captures" -gt 0 ]; then
  for i in "${!binaries[@]}"; do
    echo "[$i] session of $captures captures by markleaf --capture (window shown):"
    start_once "${binaries[$i]}" "$work/home$i" "" "$captures" | sed 's/^/  /'
  done
fi

for i in "${!binaries[@]}"; do
  echo "[$i] new home: $(start_once "${binaries[$i]}" "$(mktemp -d "$work/fresh.XXXXXX")" "" "")"
done
