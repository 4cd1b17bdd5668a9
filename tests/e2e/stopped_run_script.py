#!/usr/bin/env python3
"""scripts/run as a new user without a display runs it, then stops it:
stopped_run_script.py BUILD_DIR PROJECT_ROOT

The scripts run in a copy of the checkout whose setup does nothing and whose
cmake only writes down how it was called, so the build folder of this build
is used as it is. The run must build only the program's target, say where
its log and plot files go, start the program under Xvfb, and, stopped in
each of three ways (a Ctrl-C typed at its terminal, which signals the
terminal's whole process group; kill -INT and kill -TERM of the script's own
process, which signal nothing else), end, leaving no temporary folder of
Xvfb's (or of its own), no X server and no program running.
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

build, root = os.path.abspath(sys.argv[1]), sys.argv[2]
if shutil.which("xvfb-run") is None or shutil.which("xauth") is None:
    print("SKIP: no xvfb-run or xauth")
    sys.exit(77)


def running(work):
    """The processes of this run still running (a zombie has ended)."""
    found = []
    for p in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % p, "rb") as f:
                cmd = f.read()
            with open("/proc/%s/stat" % p) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        if work.encode() in cmd and state != "Z":
            found.append((int(p), cmd))
    return found


def stopped_run(how):
    """Runs scripts/run and stops it `how`; the faults found."""
    work = tempfile.mkdtemp()
    fail = []
    output = b""
    try:
        checkout = os.path.join(work, "checkout")
        for rel in ("scripts/run", "scripts/build", "examples/fodo.zvx"):
            os.makedirs(os.path.dirname(os.path.join(checkout, rel)), exist_ok=True)
            shutil.copy(os.path.join(root, rel), os.path.join(checkout, rel))
        with open(os.path.join(checkout, "scripts/setup"), "w") as f:
            f.write("#!/usr/bin/env bash\n")
        calls = os.path.join(work, "cmake-calls")
        os.makedirs(os.path.join(work, "bin"))
        with open(os.path.join(work, "bin/cmake"), "w") as f:
            f.write('#!/bin/sh\necho "$*" >>"%s"\n' % calls)
        os.chmod(os.path.join(work, "bin/cmake"), 0o755)
        for d in ("tmp", "home", "run"):
            os.makedirs(os.path.join(work, d))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(PATH=os.path.join(work, "bin") + ":/usr/bin:/bin", TMPDIR=os.path.join(work, "tmp"),
                   HOME=os.path.join(work, "home"), ZELVANE_RUN_DIR=os.path.join(work, "run"), BUILD_DIR=build,
                   JOBS="1")

        pid, terminal = pty.fork()
        if pid == 0:
            os.execve("/bin/bash", ["bash", os.path.join(checkout, "scripts/run")], env)

        def read_for(seconds, until=lambda: False):
            nonlocal output
            end = time.monotonic() + seconds
            while time.monotonic() < end and not until():
                ready, _, _ = select.select([terminal], [], [], 0.2)
                if ready:
                    try:
                        data = os.read(terminal, 4096)
                    except OSError:
                        return
                    if not data:
                        return
                    output += data

        log = os.path.join(work, "run", "Zelvane.log")
        read_for(60, lambda: os.path.exists(log))
        if not os.path.exists(log):
            fail.append("the program never started")
        read_for(2)  # the window up under Xvfb
        if how == "Ctrl-C":
            os.write(terminal, b"\x03")
        else:
            os.kill(pid, getattr(signal, "SIG" + how))
        ended = False
        end = time.monotonic() + 30
        while time.monotonic() < end:
            read_for(0.2)
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done:
                ended = True
                break
        if not ended:
            fail.append("the run did not end")
            os.kill(pid, 9)
            os.waitpid(pid, 0)

        text = output.decode(errors="replace")
        plots = "plot files go beside the data file, in %s" % os.path.join(checkout, "examples")
        if plots not in text:
            fail.append("no line says where plot files go ('%s')" % plots)
        builds = [c for c in open(calls).read().splitlines() if c.startswith("--build")] if os.path.exists(calls) else []
        if len(builds) != 1 or not builds[0].endswith("--target zelvane"):
            fail.append("the build was not of the program alone: %s" % builds)
        left = [e for e in os.listdir(os.path.join(work, "tmp")) if "xvfb" in e]
        if left:
            fail.append("left behind in the temporary folder: %s" % left)
        # No X server or program of this run still running: the X server may
        # take a moment to go (and a stopped one may wait to be reaped).
        end = time.monotonic() + 10
        while running(work) and time.monotonic() < end:
            time.sleep(0.1)
        for p, cmd in running(work):
            fail.append("still running: %s" % cmd.replace(b"\0", b" ").decode(errors="replace"))
            os.kill(p, 9)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return fail, output.decode(errors="replace")


failed = False
for how in ("Ctrl-C", "INT", "TERM"):
    fail, text = stopped_run(how)
    for f in fail:
        print("FAIL (%s): %s" % (how, f))
    if fail:
        failed = True
        print("--- terminal\n" + text)
sys.exit(1 if failed else 0)
