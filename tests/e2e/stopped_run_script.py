#!/usr/bin/env python3
"""scripts/run as a new user without a display runs it, then stops it:
stopped_run_script.py BUILD_DIR PROJECT_ROOT

The scripts run in a copy of the checkout whose setup does nothing and whose
cmake only writes down how it was called, so the build folder of this build
is used as it is. The run must build only the program's target, say where
its log and plot files go, start the program under Xvfb (scripts/xvfb-session),
and, stopped in each of three ways (a Ctrl-C typed at its terminal, which
signals the terminal's whole process group; kill -INT and kill -TERM of the
script's own process, which signal nothing else), end, leaving no temporary
folder of the X server's session, no X server and no program running, with
128 plus the signal's number (or by the signal itself).

Stopped the same ways (and by a hangup) while it builds, where the fake
cmake's build and the compiler it starts sleep, the run must end at once,
with nothing of the build left running and no program started; a compiler
that ignores TERM is killed, gone within 15 s of a kill -INT, and the script
still ends with 130.
"""
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from processes import alive, left_running

build, root = os.path.abspath(sys.argv[1]), sys.argv[2]
if shutil.which("Xvfb") is None or shutil.which("xauth") is None:
    print("SKIP: no Xvfb or xauth")
    sys.exit(77)


# The fake cmakes: CALLS is the file of their calls. The slow one's build
# writes down its pid, runs a compiler that writes down its own and sleeps
# (BUILD_PIDS), and waits for it, as make does. Both ignore a hangup: here
# the script leads the terminal's session, so its end hangs up what runs in
# its process group, which a user's terminal, led by the user's shell, does
# not do. The stubborn one's compiler ignores TERM as well (sleep keeps the
# ignored signals it is started with): only a KILL ends it.
FAST_CMAKE = '#!/bin/sh\necho "$*" >>"CALLS"\n'


def slow_cmake(compiler_start=""):
    return FAST_CMAKE + """case "$1" in --build)
  trap '' HUP
  echo $$ >>"BUILD_PIDS"
  sh -c '%secho $$ >>"BUILD_PIDS"; exec sleep 40'
esac
""" % compiler_start


SLOW_CMAKE = slow_cmake()
STUBBORN_CMAKE = slow_cmake('trap "" TERM; ')


def prepare(work, cmake):
    """The copy of the checkout, the fake cmake and the run's environment."""
    checkout = os.path.join(work, "checkout")
    for rel in ("scripts/run", "scripts/build", "scripts/xvfb-session", "examples/fodo.zvx"):
        os.makedirs(os.path.dirname(os.path.join(checkout, rel)), exist_ok=True)
        shutil.copy(os.path.join(root, rel), os.path.join(checkout, rel))
    with open(os.path.join(checkout, "scripts/setup"), "w") as f:
        f.write("#!/usr/bin/env bash\n")
    calls = os.path.join(work, "cmake-calls")
    os.makedirs(os.path.join(work, "bin"))
    with open(os.path.join(work, "bin/cmake"), "w") as f:
        f.write(cmake.replace("CALLS", calls).replace("BUILD_PIDS", os.path.join(work, "build-pids")))
    os.chmod(os.path.join(work, "bin/cmake"), 0o755)
    for d in ("tmp", "home", "run"):
        os.makedirs(os.path.join(work, d))
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(PATH=os.path.join(work, "bin") + ":/usr/bin:/bin", TMPDIR=os.path.join(work, "tmp"),
               HOME=os.path.join(work, "home"), ZELVANE_RUN_DIR=os.path.join(work, "run"), BUILD_DIR=build,
               JOBS="1")
    return env, calls


class Run:
    """scripts/run started at a terminal of its own in `work`."""

    def __init__(self, work, env):
        self.output = b""
        self.pid, self.terminal = pty.fork()
        if self.pid == 0:
            os.execve("/bin/bash", ["bash", os.path.join(work, "checkout", "scripts/run")], env)
        self.code = None

    def read_for(self, seconds, until=lambda: False):
        end = time.monotonic() + seconds
        while time.monotonic() < end and not until():
            ready, _, _ = select.select([self.terminal], [], [], 0.2)
            if ready:
                try:
                    data = os.read(self.terminal, 4096)
                except OSError:
                    return
                if not data:
                    return
                self.output += data

    def stop(self, how):
        """Ctrl-C typed at the terminal, or a signal to the script alone."""
        if how == "Ctrl-C":
            os.write(self.terminal, b"\x03")
        else:
            os.kill(self.pid, getattr(signal, "SIG" + how))

    def ended(self, seconds):
        """Whether the script ends within `seconds`; killed if not."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.read_for(0.2)
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.code = os.waitstatus_to_exitcode(status)
                return True
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        return False

    def text(self):
        return self.output.decode(errors="replace")


def stopped_run(how):
    """Runs scripts/run and stops it `how` once the program is up; the faults
    found and the terminal's text."""
    work = tempfile.mkdtemp()
    fail = []
    run = None
    try:
        env, calls = prepare(work, FAST_CMAKE)
        run = Run(work, env)
        log = os.path.join(work, "run", "Zelvane.log")
        run.read_for(60, lambda: os.path.exists(log))
        if not os.path.exists(log):
            fail.append("the program never started")
        run.read_for(2)  # the window up under Xvfb
        run.stop(how)
        if not run.ended(30):
            fail.append("the run did not end")
        elif run.code not in (128 + SIGNALS[how], -SIGNALS[how]):
            fail.append("the run ended with %s, not as stopped by %s" % (run.code, SIGNALS[how].name))

        plots = "plot files go beside the data file, in %s" % os.path.join(work, "checkout", "examples")
        if plots not in run.text():
            fail.append("no line says where plot files go ('%s')" % plots)
        builds = [c for c in open(calls).read().splitlines() if c.startswith("--build")] if os.path.exists(calls) else []
        if len(builds) != 1 or not builds[0].endswith("--target zelvane"):
            fail.append("the build was not of the program alone: %s" % builds)
        # scripts/xvfb-session's folder (xvfb-session.*), or one of any xvfb-run.
        left = [e for e in os.listdir(os.path.join(work, "tmp")) if "xvfb" in e]
        if left:
            fail.append("left behind in the temporary folder: %s" % left)
        left_running(work, fail)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return fail, run.text() if run else ""


SIGNALS = {"Ctrl-C": signal.SIGINT, "INT": signal.SIGINT, "TERM": signal.SIGTERM, "HUP": signal.SIGHUP}


def stopped_build(how, cmake=SLOW_CMAKE):
    """Runs scripts/run with the fake `cmake` and stops it `how` while it
    builds; the faults found and the terminal's text."""
    work = tempfile.mkdtemp()
    fail = []
    run = None
    pids = []
    try:
        env, _ = prepare(work, cmake)
        run = Run(work, env)
        pid_file = os.path.join(work, "build-pids")

        def building():
            if not os.path.exists(pid_file):
                return False
            pids[:] = [int(p) for p in open(pid_file).read().split()]
            return len(pids) == 2

        run.read_for(60, building)
        if not building():
            fail.append("the build never started")
        run.stop(how)
        stopped_at = time.monotonic()
        # The build sleeps far longer: a run that waits for it fails here.
        if not run.ended(15):
            fail.append("the run did not end while the build went on")
        elif run.code not in (128 + SIGNALS[how], -SIGNALS[how]):
            fail.append("the run ended with %s, not as stopped by %s" % (run.code, SIGNALS[how].name))
        if "starting Zelvane" in run.text() or os.path.exists(os.path.join(work, "run", "Zelvane.log")):
            fail.append("the program started")
        # What ignores TERM is killed once the script has waited a moment.
        while any(alive(p) for p in pids) and time.monotonic() < stopped_at + 15:
            time.sleep(0.1)
        for p in pids:
            if alive(p):
                fail.append("process %d of the build still runs 15 s after the stop" % p)
        left_running(work, fail, pids)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return fail, run.text() if run else ""


failed = False
cases = [("%s while it runs" % h, lambda h=h: stopped_run(h)) for h in ("Ctrl-C", "INT", "TERM")]
cases += [("%s while it builds" % h, lambda h=h: stopped_build(h)) for h in ("Ctrl-C", "INT", "TERM", "HUP")]
cases += [("INT while it builds, with a compiler that ignores TERM", lambda: stopped_build("INT", STUBBORN_CMAKE))]
for name, case in cases:
    fail, text = case()
    for f in fail:
        print("FAIL (%s): %s" % (name, f))
    if fail:
        failed = True
        print("--- terminal\n" + text)
sys.exit(1 if failed else 0)
