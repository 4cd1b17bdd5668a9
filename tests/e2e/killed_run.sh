#!/usr/bin/env bash
# A run killed with SIGKILL leaves no scratch file in its folder, whenever it
# is killed once the scratch file exists: killed_run.sh BINARY PROJECT_ROOT
#
# Each round starts the real program on a copy of the FODO example with a
# step length of 1 um and a script of many traces (each some 1.6e6 steps, so
# the run is busy), waits until the process holds its scratch file (an open
# file of the run folder that has no name there, or one named TempZV), kills
# it after a delay that grows from round to round, and looks for TempZV files.
set -uo pipefail
binary=$1 root=$2
work=$(mktemp -d)
trap 'kill -9 "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/zvdir" "$work/qxdir" "$work/home"
for _ in $(seq 100); do echo "key G 200 1500"; done >"$work/script"
fail=0
for delay in 0 0.001 0.01 0.03 0.1 0.3 1; do
  run="$work/run-$delay"
  mkdir -p "$run"
  sed 's/SMAX=5.0/SMAX=0.001/' "$root/examples/fodo.zvx" >"$run/fodo.zvx"
  (cd "$run" && ZVDIR="$work/zvdir" QXDIR="$work/qxdir" HOME="$work/home" PATH=/usr/bin:/bin \
    QT_QPA_PLATFORM=offscreen ZELVANE_SCRIPT="$work/script" exec "$binary" fodo.zvx >/dev/null 2>&1) &
  pid=$!
  held=""
  for _ in $(seq 1000); do
    for fd in /proc/"$pid"/fd/*; do
      target=$(readlink "$fd" 2>/dev/null) || continue
      case "$target" in "$run/"*"(deleted)" | "$run/TempZV"*) held=$target ;; esac
    done
    [ -n "$held" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  if [ -z "$held" ]; then
    echo "FAIL: round $delay: the run never held a scratch file"
    fail=1
  fi
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  left=$(find "$run" -maxdepth 1 -name 'TempZV*' | wc -l)
  if [ "$left" != 0 ]; then
    echo "FAIL: round $delay: $left scratch file(s) left: $(ls "$run")"
    fail=1
  fi
done
exit "$fail"
