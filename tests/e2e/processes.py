"""The processes a test's runs leave, read from /proc."""
import os
import time


def alive(pid):
    """The process runs (a zombie has ended)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def running(work):
    """The processes still running whose command line names `work` (a
    folder of the run's own), as (pid, command line)."""
    found = []
    for p in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % p, "rb") as f:
                cmd = f.read()
        except OSError:
            continue
        if work.encode() in cmd and alive(int(p)):
            found.append((int(p), cmd))
    return found


def left_running(work, fail, pids=()):
    """Adds what of a run in `work` still runs, and the processes `pids`
    that do, to `fail`, and kills them: an X server may take a moment to go
    (and a stopped one may wait to be reaped)."""
    end = time.monotonic() + 10
    while (running(work) or any(alive(p) for p in pids)) and time.monotonic() < end:
        time.sleep(0.1)
    for p, cmd in running(work):
        fail.append("still running: %s" % cmd.replace(b"\0", b" ").decode(errors="replace"))
        os.kill(p, 9)
    for p in pids:
        if alive(p):
            fail.append("still running: process %d of the run" % p)
            os.kill(p, 9)
