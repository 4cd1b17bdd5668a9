#!/usr/bin/env bash
# A save that writes into the file itself (one with a second link), killed
# with SIGKILL while it writes, leaves the copy of the old bytes beside the
# file; the next run that opens the file says so in a box naming the copy,
# and changes neither file: killed_in_place_save.sh BINARY PROJECT_ROOT
#
# A line of 100 000 elements (a save of some 6 MB) is saved over out.zvx,
# which has a second link and so is written in place. The watcher starts
# the real program, waits until the copy out.zvx.before-save is there with
# all of the old bytes and the new text is going into out.zvx, and kills it.
set -uo pipefail
binary=$1 root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/zvdir" "$work/qxdir" "$work/home"
printf 'key S\nfile out.zvx\nbox 1\nkey E\nbox 1\n' >"$work/save-script"
python3 "$(dirname "$0")/big_line.py" "$work/big.zvx" "$work/zvdir/ZV.INI"
old="$root/examples/fodo.zvx"
export ZVDIR="$work/zvdir" QXDIR="$work/qxdir" HOME="$work/home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen

# Starts the program in folder $1 on big.zvx and kills it once the copy of
# out.zvx's old bytes is whole and out.zvx is being written; prints
# "killed", or nothing when the program ended first (the write passed
# between two looks).
kill_during_write() {
  ZELVANE_SCRIPT="$work/save-script" python3 - "$binary" "$1" "$(stat -c %s "$old")" <<'PY'
import os, signal, subprocess, sys, time
binary, run, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
program = subprocess.Popen([binary, "big.zvx"], cwd=run, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
copy, out = os.path.join(run, "out.zvx.before-save"), os.path.join(run, "out.zvx")
while program.poll() is None:
    try:
        # The copy whole, and the new text going into the file.
        writing = os.stat(copy).st_size == size and os.stat(out).st_size != size
    except OSError:
        writing = False
    if writing:
        program.send_signal(signal.SIGKILL)
        program.wait()
        print("killed")
        sys.exit(0)
    time.sleep(0.0005)
PY
}

run=""
for try in $(seq 1 10); do
  run="$work/run-$try"
  mkdir -p "$run"
  cp "$work/big.zvx" "$run/big.zvx"
  cp "$old" "$run/out.zvx"
  ln "$run/out.zvx" "$run/other-name.zvx"  # so that the save writes in place
  [ "$(kill_during_write "$run")" = killed ] && break
  run=""
done
if [ -z "$run" ]; then
  echo "FAIL: no run was seen in its in-place write"
  exit 1
fi
fail=0
complain() { echo "FAIL: $*"; fail=1; }
copy="$run/out.zvx.before-save"
[ -f "$copy" ] || { echo "FAIL: the killed save left no copy"; exit 1; }
cmp -s "$copy" "$old" || complain "the copy does not hold the old bytes"
[ "$(stat -c %a "$copy")" = 600 ] || complain "the copy has mode $(stat -c %a "$copy"), wanted 600"
if cmp -s "$run/out.zvx" "$old"; then kept=old
else kept="written into"
fi
echo "killed in the in-place write (run $try): out.zvx $kept ($(stat -c %s "$run/out.zvx") bytes), the copy holds the old bytes"
cp "$run/out.zvx" "$work/out.before" && cp "$copy" "$work/copy.before"

# The next run on out.zvx: the box about the copy comes first, then the run
# goes on to read the file (its end depends on what the kill left of it, so
# the script ends there, with code 3).
printf 'box 1\n' >"$work/open-script"
(cd "$run" && ZELVANE_SCRIPT="$work/open-script" ZELVANE_RECORD="$work/record" timeout 60 "$binary" out.zvx \
  >/dev/null 2>"$work/stderr")
code=$?
[ "$code" = 3 ] || complain "the run on out.zvx ended with code $code, wanted 3 ($(cat "$work/stderr"))"
want="box buttons=0 icon=3 default=1 title=out.zvx text=A save of this file did not finish. Its bytes from before that save are kept in\\r$copy\\r\\rThe file itself may be cut short or hold the new text only in part. Compare the two,\\rkeep the one you want, and remove the copy once it is no longer needed.\\rThe program changes neither file."
grep -q -x -F -- "$want" "$work/record" || complain "no box about the copy; the record holds: $(grep '^box' "$work/record")"
cmp -s "$run/out.zvx" "$work/out.before" || complain "the run changed out.zvx"
cmp -s "$copy" "$work/copy.before" || complain "the run changed or removed the copy"
exit "$fail"
