#!/usr/bin/env bash
# Runs one end-to-end case: run_case.sh CASE BINARY PROJECT_ROOT [TOOLS]
# (TOOLS: the folder of the build's test tools, which `check` finds first)
#
# A case file holds, one per line ('#' starts a comment):
#   > LINE             a line of the program's script (ZELVANE_SCRIPT)
#   args WORD...       the command line
#   copy SRC [DEST]    copies SRC (relative to the project root) into the run folder
#   mkdir PATH         makes a folder in the run folder before the run
#   link TARGET PATH   makes PATH in the run folder a symbolic link to TARGET
#   hardlink FILE PATH makes PATH in the run folder a second (hard) link of FILE there
#   fifo PATH          makes a FIFO (named pipe) at PATH in the run folder
#   fulldisk PATH      makes PATH in the run folder a folder on a disk of its own
#                      with no space left (a tmpfs of one page, filled); the case
#                      is skipped where no such disk can be mounted
#   ini TEXT           a line of ZV.INI in ZVDIR
#   line FILE TEXT     appends TEXT as a line to FILE (relative to the run folder;
#                      $ZVDIR and $QXDIR may start it); backslash escapes such as
#                      \xEF are written as the bytes they stand for
#   env NAME=VALUE     an environment variable for the run
#   display WxHxD      run on an X server of its own of that screen (Xvfb,
#                      through scripts/xvfb-session) instead of offscreen
#   exit N             the exit code the run must end with
#   expect TEXT        a line of the kit record that equals TEXT, found after
#                      the line the previous expect found (so order is checked);
#                      in TEXT of expect, contains and absent, RUNDIR is the run folder
#   contains TEXT      a record line holding TEXT anywhere
#   absent TEXT        no record line holds TEXT
#   file PATH          a file that must exist afterwards (relative to the run folder;
#                      $ZVDIR and $QXDIR may start it)
#   nofile PATH        a file that must not exist afterwards
#   log TEXT           a line of Zelvane.log holding TEXT
#   nolog TEXT         no line of Zelvane.log holds TEXT
#   check COMMAND...   runs COMMAND in the run folder after the run (PATH: TOOLS,
#                      /usr/bin, /bin); it must end with code 0, and code 77
#                      skips the case (a reader it needs is not installed);
#                      RECORD in COMMAND is the file of the kit record
#   prf X Y W H FILE   a last-run file ZV95.PRF in ZVDIR remembering this window
#                      geometry and last file (slot 2)
#   maxrss MB          the run's peak resident memory (getrusage) stays below MB
set -uo pipefail
case_file=$1 binary=$2 root=$3 tools=${4:-}
work=$(mktemp -d)
mounts=()
trap 'for m in ${mounts[@]+"${mounts[@]}"}; do umount "$m"; done; rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/zvdir" "$work/qxdir" "$work/home"
script="$work/script" record="$work/record"
: >"$script"
args=()
want_exit=0
display=""
max_mb=""
checks=()
expand() { local p=${1//\$ZVDIR/$work/zvdir}; printf '%s' "${p//\$QXDIR/$work/qxdir}"; }
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    '#'* | '') ;;
    '> '*) printf '%s\n' "${line#> }" >>"$script" ;;
    'args '*) read -r -a args <<<"${line#args }" ;;
    'copy '*)
      read -r src dest <<<"${line#copy }"
      cp "$root/$src" "$work/run/${dest:-$(basename "$src")}" ;;
    'mkdir '*) mkdir -p "$work/run/${line#mkdir }" ;;
    'fifo '*) mkfifo "$work/run/${line#fifo }" ;;
    'fulldisk '*)
      disk="$work/run/${line#fulldisk }"
      mkdir -p "$disk"
      if ! mount -t tmpfs -o size=4k,mode=0755 zelvane-full "$disk" 2>/dev/null; then
        echo "SKIP: no disk of its own can be mounted here (mount needs root)"
        exit 77
      fi
      mounts+=("$disk")
      cat /dev/zero >"$disk/.filler" 2>/dev/null ;;
    'link '*)
      read -r ltarget lpath <<<"${line#link }"
      ln -s "$ltarget" "$work/run/$lpath" ;;
    'hardlink '*)
      read -r ltarget lpath <<<"${line#hardlink }"
      ln "$work/run/$ltarget" "$work/run/$lpath" ;;
    'ini '*) printf '%s\n' "${line#ini }" >>"$work/zvdir/ZV.INI" ;;
    'line '*)
      read -r lfile ltext <<<"${line#line }"
      lfile=$(expand "$lfile")
      case "$lfile" in /*) ;; *) lfile="$work/run/$lfile" ;; esac
      printf '%b\n' "$ltext" >>"$lfile" ;;
    'maxrss '*) max_mb=${line#maxrss } ;;
    'env '*) export "${line#env }" ;;
    'exit '*) want_exit=${line#exit } ;;
    'display '*) display=${line#display } ;;
    'prf '*)
      read -r px py pw ph pfile <<<"${line#prf }"
      pfile=${pfile//RUNDIR/$work/run}
      python3 - "$work/zvdir/ZV95.PRF" "$px" "$py" "$pw" "$ph" "${pfile:-}" <<'PY'
import struct, sys
out, x, y, w, h, name = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
ints = struct.pack("<8i", -1, x, -1, y, -1, w, -1, h)
names = b" " * 256 + name.encode().ljust(256, b" ")
open(out, "wb").write(bytes([0x81, 0x08]) + ints + names + bytes([0x08, 0x89]))
PY
      ;;
    *) checks+=("$line") ;;
  esac
done <"$case_file"

cd "$work/run"
launch=(timeout 30 "$binary")
platform=offscreen
if [ -n "$display" ]; then
  command -v Xvfb >/dev/null && command -v xauth >/dev/null || { echo "SKIP: no Xvfb or xauth"; exit 77; }
  launch=(bash "$root/scripts/xvfb-session" --screen "$display" timeout 30 "$binary")
  platform=xcb
fi
# The run under a parent that reports its peak memory (kB) when it has ended.
measure=(python3 -c 'import resource, subprocess, sys
code = subprocess.call(sys.argv[2:])
open(sys.argv[1], "w").write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
sys.exit(code if code >= 0 else 128 - code)' "$work/maxrss")
ZVDIR="$work/zvdir" QXDIR="$work/qxdir" HOME="$work/home" PATH=/usr/bin:/bin \
  QT_QPA_PLATFORM=$platform ZELVANE_SCRIPT="$script" ZELVANE_RECORD="$record" \
  "${measure[@]}" "${launch[@]}" "${args[@]}" >"$work/stdout" 2>"$work/stderr"
got_exit=$?
touch "$record"

fail=0 skip=""
complain() { echo "FAIL: $*"; fail=1; }
[ "$got_exit" = "$want_exit" ] || complain "exit code $got_exit, wanted $want_exit ($(cat "$work/stderr"))"
if [ -n "$max_mb" ]; then
  kb=$(cat "$work/maxrss" 2>/dev/null || echo 0)
  [ "$kb" -lt $((max_mb * 1024)) ] || complain "peak memory $((kb / 1024)) MB, wanted below $max_mb MB"
fi
pos=0
for c in "${checks[@]}"; do
  verb=${c%% *} text=${c#* }
  text=${text//RUNDIR/$work/run}
  path=$(expand "$text")
  case "$verb" in
    expect)
      n=$(tail -n +"$((pos + 1))" "$record" | grep -n -x -F -- "$text" | head -1 | cut -d: -f1)
      if [ -z "$n" ]; then complain "no record line '$text' after line $pos"; else pos=$((pos + n)); fi ;;
    contains) grep -q -F -- "$text" "$record" || complain "no record line holds '$text'" ;;
    absent) ! grep -q -F -- "$text" "$record" || complain "a record line holds '$text'" ;;
    file) [ -e "$path" ] || complain "no file $path" ;;
    nofile) [ ! -e "$path" ] || complain "file $path exists" ;;
    log) grep -q -F -- "$text" "$work/run/Zelvane.log" 2>/dev/null || complain "no log line holds '$text'" ;;
    nolog) ! grep -q -F -- "$text" "$work/run/Zelvane.log" 2>/dev/null || complain "a log line holds '$text'" ;;
    check)
      read -r -a checker <<<"${text//RECORD/$record}"
      out=$(cd "$work/run" && export PATH="${tools:+$tools:}/usr/bin:/bin" && "${checker[@]}" 2>&1)
      code=$?
      echo "$out"
      if [ "$code" = 77 ]; then skip="a reader is not installed"
      elif [ "$code" != 0 ]; then complain "check '$text' ended with code $code"; fi ;;
    *) complain "unknown check '$c'" ;;
  esac
done
if [ "$fail" != 0 ]; then
  echo "--- record"; cat "$record"; echo "--- stderr"; cat "$work/stderr"
elif [ -n "$skip" ]; then
  echo "SKIP: $skip"; exit 77
fi
exit "$fail"
