#!/usr/bin/env python3
"""scripts/xvfb-session gives each run an X server of its own:
xvfb_session_test.py PROJECT_ROOT

Sixteen runs started at once (more than the suite starts at -j16) each get
a display that no other run has, whose server takes their cookie and
refuses a connection without one, and not the caller's DISPLAY; the
command's exit code is the run's; a server that does not start is said and
ends the run without running the command; a run stopped by TERM, INT or HUP
ends with 128 plus the signal's number and ends its command and its server,
and a second TERM while it ends them cuts none of that short.
No run leaves its temporary folder or a server behind.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from processes import left_running

root = sys.argv[1]
session = os.path.join(root, "scripts", "xvfb-session")
display_check = os.path.join(root, "tests", "e2e", "x_display_check.py")
if shutil.which("Xvfb") is None or shutil.which("xauth") is None:
    print("SKIP: no Xvfb or xauth")
    sys.exit(77)


def environment(work, path=None):
    env = dict(os.environ, TMPDIR=os.path.join(work, "tmp"), DISPLAY=":12345")
    if path:
        env["PATH"] = path
    return env


def start(work, command, env=None, screen="320x240x24"):
    return subprocess.Popen(["bash", session, "--screen", screen] + command, env=env or environment(work),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def ended(proc, fail, what, seconds=90):
    """The run's exit code, stdout and stderr; a run that has not ended
    within `seconds` is killed."""
    try:
        out, err = proc.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        proc.kill()
        out, err = proc.communicate()
        fail.append("%s did not end" % what)
    return proc.returncode, out.decode(errors="replace"), err.decode(errors="replace")


def nothing_left(work, fail, pids=()):
    """What of the runs in `work` is left: a server, the commands `pids`,
    its temporary folders."""
    left_running(work, fail, pids)
    left = os.listdir(os.path.join(work, "tmp"))
    if left:
        fail.append("left behind in the temporary folder: %s" % left)


def at_once(work):
    fail = []
    runs = [start(work, ["python3", display_check]) for _ in range(16)]
    displays = []
    for i, proc in enumerate(runs):
        code, out, err = ended(proc, fail, "run %d" % i)
        if code != 0:
            fail.append("run %d ended with %s: %s%s" % (i, code, out, err))
        displays.append(out.strip())
    if ":12345" in displays:
        fail.append("a run kept the caller's DISPLAY")
    if len(set(displays)) != len(displays):
        fail.append("displays shared: %s" % sorted(displays))
    nothing_left(work, fail)
    return fail


def exit_code(work):
    fail = []
    code, out, err = ended(start(work, ["sh", "-c", "exit 3"]), fail, "the run")
    if code != 3:
        fail.append("the run ended with %s, not with the command's 3 (%s)" % (code, err))
    nothing_left(work, fail)
    return fail


def server_fails(work):
    """A fake Xvfb first on PATH, which says why and ends before it listens."""
    fail = []
    fake = os.path.join(work, "bin")
    os.makedirs(fake)
    with open(os.path.join(fake, "Xvfb"), "w") as f:
        f.write("#!/bin/sh\necho 'Fatal server error: no screens found' >&2\nexit 1\n")
    os.chmod(os.path.join(fake, "Xvfb"), 0o755)
    ran = os.path.join(work, "ran")
    env = environment(work, fake + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
    code, _, err = ended(start(work, ["sh", "-c", ": >'%s'" % ran], env), fail, "the run")
    if code == 0:
        fail.append("the run ended with 0")
    if "did not start" not in err or "no screens found" not in err:
        fail.append("standard error does not say the server did not start and why: %r" % err)
    if os.path.exists(ran):
        fail.append("the command ran")
    nothing_left(work, fail)
    return fail


def appeared(proc, path, seconds=60):
    """Whether `path` is there within `seconds`, or before the run ends."""
    end = time.monotonic() + seconds
    while not os.path.exists(path) and proc.poll() is None and time.monotonic() < end:
        time.sleep(0.05)
    return os.path.exists(path)


def command_started(proc, pid_file, fail):
    """The pid the run's command wrote into `pid_file` once it started."""
    if not appeared(proc, pid_file):
        fail.append("the command never started")
        return []
    return [int(open(pid_file).read())]


def stopped(how):
    def case(work):
        fail = []
        pid_file = os.path.join(work, "command-pid")
        proc = start(work, ["sh", "-c", "echo $$ >'%s.part' && mv '%s.part' '%s' && exec sleep 300 >/dev/null 2>&1" % ((pid_file,) * 3)])
        pids = command_started(proc, pid_file, fail)
        proc.send_signal(how)
        # The command sleeps far longer: a run that waits for it fails here.
        code, _, err = ended(proc, fail, "the stopped run", 30)
        if code != 128 + how:
            fail.append("the run ended with %s, not %d (%s)" % (code, 128 + how, err))
        nothing_left(work, fail, pids)
        return fail
    return case


def stopped_twice(work):
    """A second TERM while the run stops: the command, sent TERM, says so
    and holds on until the test has sent the script another TERM; the run
    still ends its server and removes its folder, with 143 for the first."""
    fail = []
    pid_file, stopping, go = (os.path.join(work, n) for n in ("command-pid", "stopping", "go"))
    # The trap runs between sleeps; the wait for "go" gives up after a minute.
    command = ('trap \': >"%s"; n=0; while [ ! -e "%s" ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done;'
               ' exit 0\' TERM; echo $$ >"%s.part" && mv "%s.part" "%s"; while :; do sleep 0.1; done'
               % (stopping, go, pid_file, pid_file, pid_file))
    proc = start(work, ["sh", "-c", command])
    pids = command_started(proc, pid_file, fail)
    proc.send_signal(signal.SIGTERM)
    if not appeared(proc, stopping):
        fail.append("the command was never sent TERM")
    # The script is waiting for the command now: the second TERM lands there.
    proc.send_signal(signal.SIGTERM)
    open(go, "w").close()
    code, _, err = ended(proc, fail, "the run stopped twice", 30)
    if code != 143:
        fail.append("the run ended with %s, not 143 (%s)" % (code, err))
    nothing_left(work, fail, pids)
    return fail


failed = False
cases = [("16 runs at once", at_once), ("the command's exit code", exit_code),
         ("a server that does not start", server_fails)]
cases += [("stopped by %s" % s.name, stopped(s)) for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)]
cases += [("stopped by a second TERM while it stops", stopped_twice)]
for name, case in cases:
    work = tempfile.mkdtemp()
    try:
        os.makedirs(os.path.join(work, "tmp"))
        fail = case(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in fail:
        print("FAIL (%s): %s" % (name, f))
    failed = failed or bool(fail)
sys.exit(1 if failed else 0)
