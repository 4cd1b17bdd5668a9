#!/usr/bin/env bash
# A save killed with SIGKILL while it writes leaves no file behind beside the
# data file, and the data file is the old one or the new one, whole:
# killed_save.sh BINARY PROJECT_ROOT
#
# A line of 100 000 elements (a save of some 6 MB) is saved over an older
# out.zvx. Each round starts the real program on it, waits until the process
# holds the file it writes the save into (an open file of the run folder
# that has no name there and is open for writing only, or one named
# .out.zvx.*), kills it after a delay that grows from round to round, and
# compares what the folder holds with an uninterrupted run's.
set -uo pipefail
binary=$1 root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/zvdir" "$work/qxdir" "$work/home"
printf 'key S\nfile out.zvx\nbox 1\nkey E\nbox 1\n' >"$work/script"
python3 "$(dirname "$0")/big_line.py" "$work/big.zvx" "$work/zvdir/ZV.INI"
echo "old" >"$work/old.zvx"

prepare() {  # prepare FOLDER: the data file and the older out.zvx there
  mkdir -p "$1"
  cp "$work/big.zvx" "$1/big.zvx"
  cp "$work/old.zvx" "$1/out.zvx"
}
export ZVDIR="$work/zvdir" QXDIR="$work/qxdir" HOME="$work/home" PATH=/usr/bin:/bin \
  QT_QPA_PLATFORM=offscreen ZELVANE_SCRIPT="$work/script"

# Starts the program in folder $1 and, once it holds the save's file, kills
# it after $2 seconds and prints that file; prints nothing when the program
# ends first. The watcher starts the program itself, so that it is looking
# before the program can get to its save however slowly the watcher itself
# started on a busy machine, and it polls and kills from one process: the
# write lasts some tens of milliseconds. The looks pause half a millisecond
# between them, so that on a busy machine with few cores the poller, woken
# promptly as a sleeper, leaves the program its share of the processor.
kill_while_writing() {
  python3 - "$binary" "$1" "$2" <<'PY'
import os, signal, subprocess, sys, time
binary, run, delay = sys.argv[1], sys.argv[2], float(sys.argv[3])
program = subprocess.Popen([binary, "big.zvx"], cwd=run, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
pid = program.pid
others = set()  # unnamed files of the folder open for reading too: the run's scratch file
def held():
    if program.poll() is not None:
        raise OSError()
    try:
        fds = os.listdir("/proc/%d/fd" % pid)
    except OSError:
        return None
    for fd in fds:
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        name = target[len(run) + 1:] if target.startswith(run + "/") else ""
        if name.startswith(".out.zvx."):
            return target
        if not name.endswith(" (deleted)") or target in others:
            continue
        try:
            with open("/proc/%d/fdinfo/%s" % (pid, fd)) as info:
                flags = int(info.read().split("flags:")[1].split()[0], 8)
        except (OSError, IndexError):
            continue
        if flags & 3 == os.O_WRONLY:
            return target
        others.add(target)
    return None
while True:
    try:
        target = held()
    except OSError:
        sys.exit(0)
    if not target:
        time.sleep(0.0005)
        continue
    time.sleep(delay)
    program.send_signal(signal.SIGKILL)  # does nothing when it ended by itself meanwhile
    program.wait()
    print(target[len(run) + 1:])
    sys.exit(0)
PY
}

prepare "$work/whole"
(cd "$work/whole" && "$binary" big.zvx >/dev/null 2>&1)
if cmp -s "$work/whole/out.zvx" "$work/old.zvx"; then
  echo "FAIL: the uninterrupted run saved nothing"
  exit 1
fi
wanted=$(ls -A "$work/whole")

fail=0
for delay in 0 0.001 0.003 0.01 0.03 0.1 0.3; do
  # A busy machine may hide the write from a round's looks: the round runs again.
  for try in 1 2 3 4 5; do
    run="$work/run-$delay-$try"
    prepare "$run"
    held=$(kill_while_writing "$run" "$delay")
    [ -n "$held" ] && break
  done
  if [ -z "$held" ]; then
    echo "FAIL: round $delay: the run was never seen writing the save"
    fail=1
    continue
  fi
  left=$(ls -A "$run")
  if [ "$left" != "$wanted" ]; then
    echo "FAIL: round $delay: the folder holds $(echo $left), wanted $(echo $wanted)"
    fail=1
  fi
  if cmp -s "$run/out.zvx" "$work/old.zvx"; then kept=old
  elif cmp -s "$run/out.zvx" "$work/whole/out.zvx"; then kept=new
  else
    echo "FAIL: round $delay: out.zvx is neither the old file nor the whole save"
    fail=1
    kept=damaged
  fi
  echo "round $delay: killed while it held $held; left $(echo $left), out.zvx $kept"
done
exit "$fail"
