"""Two copies of the program on one folder at once: two_copies.py BINARY ROOT SCENARIO

Copy A opens its aperture file and traces; then it is stopped where it
stands, deterministically: it runs under strace, which sends it SIGSTOP at
its first system call on a file of its own ("pause", a name A touches only
between its traces; or right before its first call "pause_before" on it).
While A is stopped, copy B does what the scenario says to A's aperture file
(or another program replaces or removes it, or makes a FIFO of the name A is
about to open), to its end; then A goes on (SIGCONT, and again at each later
stop on that file) and traces, closes its table and ends. The records of
both copies' kit calls, the files left behind and A's table
(tests/e2e/checks/aperture_tables.py) are checked. A scenario whose copy B
must read a file before A opens it stops B the same way first.

Both copies share the run folder, ZVDIR, QXDIR and HOME, as two windows of
one user do. Exit code 77 (skipped) where strace is missing or tracing is
refused.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# A hang guard for a whole scenario; nothing waits for a fixed time.
DEADLINE = 150
POLL = 0.02

# What the lock refuses with.
HELD = "It is held open by another running copy of the program (its aperture file)."
A_TRACES = ["key @", "text 1001 1.5", "button 1"]


def a_script(aperture, between):
    """A: the aperture file opened, G, the pause (S to pause.zvx), `between`
    after it, then G, the file closed with factor 0, and the end."""
    return (A_TRACES + ["file " + aperture, "key G", "key S", "file pause.zvx", "box 1"] + between +
            ["key G", "key @", "text 1001 0", "button 1", "box 1", "key E", "box 1"])


def closed_box(aperture, icon=1, more=""):
    return "box buttons=0 icon=%d default=1 title=Information text=file RUNDIR/%s closed%s" % (icon, aperture, more)


def gone_text(aperture):
    return ("The aperture file RUNDIR/%s was replaced, moved or removed by another program: "
            "the rows written since are not in the file of that name." % aperture)


SCENARIOS = {
    # B's @ on A's aperture file: the open box says why; A's table is whole.
    "aperture": {
        "lines": [],
        "A": {"script": a_script("aper.txt", []), "pause": "pause.zvx"},
        "B": {"script": A_TRACES + ["file aper.txt", "box 1", "key E", "box 1"]},
        "steps": ["start A", "paused A", "run B", "end A"],
        "expect": {
            "B": ["box buttons=0 icon=3 default=1 title=Information text= ERROR in opening Aper File\\r" + HELD,
                  "exit 0"],
            "A": [closed_box("aper.txt"), "exit 0"],
        },
        "checks": [["python3", "aperture_tables.py", "aper.txt", "fodo.zvx", "2", "17"]],
    },
    # B's S onto A's aperture file, by its own name and by a second link.
    "save": {
        "lines": [("aper.txt", "old")],
        "hardlinks": [("aper.txt", "keep.txt")],
        "A": {"script": a_script("aper.txt", []), "pause": "pause.zvx"},
        "B": {"script": ["key S", "file aper.txt", "box 1", "key S", "file keep.txt", "box 1", "key E", "box 1"]},
        "steps": ["start A", "paused A", "run B", "end A"],
        "expect": {
            "B": ["box buttons=0 icon=3 default=1 title=Error text=The file was not saved: RUNDIR/aper.txt\\r" + HELD +
                  "\\rAny earlier file of that name is unchanged.",
                  "box buttons=0 icon=3 default=1 title=Error text=The file was not saved: RUNDIR/keep.txt\\r" + HELD +
                  "\\rAny earlier file of that name is unchanged.",
                  "exit 0"],
            "A": [closed_box("aper.txt"), "exit 0"],
        },
        "absent": {"B": ["File saved as"]},
        "checks": [["python3", "aperture_tables.py", "aper.txt", "fodo.zvx", "2", "17"],
                   ["cmp", "aper.txt", "keep.txt"]],
    },
    # B's C, whose report file zelvane.txt is A's aperture file.
    "report": {
        "lines": [],
        "A": {"script": a_script("zelvane.txt", []), "pause": "pause.zvx"},
        "B": {"script": ["key C", "box 1", "button 1", "key E", "box 1"]},
        "steps": ["start A", "paused A", "run B", "end A"],
        "expect": {
            "B": ["box buttons=0 icon=3 default=1 title=zelvane.txt text=The report file zelvane.txt cannot be "
                  "written in RUNDIR:\\r" + HELD + "\\rThe report is shown but not saved.",
                  "dialog 102 title  Ostrel input, Ostrel output, and Halvorn units",
                  "exit 0"],
            "A": [closed_box("zelvane.txt"), "exit 0"],
        },
        "checks": [["python3", "aperture_tables.py", "zelvane.txt", "fodo.zvx", "2", "17"]],
    },
    # B's editor read aper.txt before A opened it as its table; B's save,
    # after the question about a file changed on disk, is refused.
    "editor": {
        "lines": [("aper.txt", "old")],
        "A": {"script": a_script("aper.txt", []), "pause": "pause.zvx"},
        "B": {"script": ["menu 40005", "file aper.txt", "key S", "file pause-b.zvx", "box 1",
                         "editor type typed in the editor\\n", "editor save", "box 1",
                         "key E", "box 1", "editorsave discard"],
              "pause": "pause-b.zvx"},
        "steps": ["start B", "paused B", "start A", "paused A", "end B", "end A"],
        "expect": {
            "B": ["editor 1 typed typed in the editor\\n",
                  "box buttons=2 icon=2 default=2 title=RUNDIR/aper.txt text=RUNDIR/aper.txt was changed on disk "
                  "since the editor read it: replace it with the editor's text?",
                  "editor 1 save failed " + HELD,
                  "exit 0"],
            "A": [closed_box("aper.txt"), "exit 0"],
        },
        "absent": {"B": ["editor 1 saved"]},
        "checks": [["python3", "aperture_tables.py", "aper.txt", "fodo.zvx", "2", "17"]],
    },
    # B records two pages whose second file is A's aperture file.
    "plot_page": {
        "lines": [],
        "A": {"script": a_script("trace000-2.SVG", []), "pause": "pause.zvx"},
        "B": {"script": ["key G", "menu 40020", "key G", "key G", "menu 40021", "box 1", "key E", "box 1"]},
        "steps": ["start A", "paused A", "run B", "end A"],
        "expect": {
            "B": ["hardcopy start RUNDIR/trace000.SVG",
                  "hardcopy failed RUNDIR/trace000-2.SVG: " + HELD,
                  "exit 0"],
            "A": [closed_box("trace000-2.SVG"), "exit 0"],
        },
        "checks": [["python3", "aperture_tables.py", "trace000-2.SVG", "fodo.zvx", "2", "17"],
                   ["grep", "-q", "</svg>", "trace000.SVG"]],
    },
    # Another program renames its own file over A's table while A waits:
    # A's next trace says so, and so does the closing box.
    "renamed_over": {
        "lines": [("theirs.txt", "their own file")],
        "A": {"script": a_script("aper.txt", []), "pause": "pause.zvx"},
        "steps": ["start A", "paused A", "rename theirs.txt aper.txt", "end A"],
        "expect": {"A": [closed_box("aper.txt", 3, "\\r" + gone_text("aper.txt")), "exit 0"]},
        "said": {"A": [" " + gone_text("aper.txt")]},
        "checks": [["grep", "-qx", "their own file", "aper.txt"]],
    },
    # Another program makes a FIFO of the name Hard Copy/Start is about to
    # make its file with (A stopped at that open): the open does not wait
    # for a reader; the start is refused, saying what the file is.
    "start_fifo": {
        "lines": [],
        "A": {"script": ["menu 42003", "menu 40020", "box 1", "key E", "box 1"], "pause": "trace000.SVG",
              "pause_before": "openat"},
        "steps": ["start A", "paused A", "mkfifo trace000.SVG", "end A"],
        "expect": {"A": ["hardcopy refused RUNDIR/trace000.SVG",
                         "box buttons=0 icon=3 default=1 title=Hard Copy text=The plot file RUNDIR/trace000.SVG "
                         "cannot be written:\\rIt is a FIFO that no program reads from",
                         "exit 0"]},
        "absent": {"A": ["hardcopy start"]},
        "checks": [["test", "-p", "trace000.SVG"]],
    },
    # The same with A's file removed.
    "removed": {
        "lines": [],
        "A": {"script": a_script("aper.txt", []), "pause": "pause.zvx"},
        "steps": ["start A", "paused A", "remove aper.txt", "end A"],
        "expect": {"A": [closed_box("aper.txt", 3, "\\r" + gone_text("aper.txt")), "exit 0"]},
        "said": {"A": [" " + gone_text("aper.txt")]},
        "checks": [["test", "!", "-e", "aper.txt"]],
    },
    # Removed after A's last trace: the close itself looks at the name.
    "removed_before_close": {
        "lines": [],
        "A": {"script": A_TRACES + ["file aper.txt", "key G", "key S", "file pause.zvx", "box 1",
                                    "key @", "text 1001 0", "button 1", "box 1", "key E", "box 1"],
              "pause": "pause.zvx"},
        "steps": ["start A", "paused A", "remove aper.txt", "end A"],
        "expect": {"A": [closed_box("aper.txt", 3, "\\r" + gone_text("aper.txt")), "exit 0"]},
        "checks": [["test", "!", "-e", "aper.txt"]],
    },
}


def process_state(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def child_of(parent, binary):
    """The process `parent` started `binary` as, or None yet."""
    for p in os.listdir("/proc"):
        if not p.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % p) as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % p, "rb") as f:
                cmd = f.read().split(b"\0")[0].decode(errors="replace")
        except (OSError, ValueError, IndexError):
            continue
        if ppid == parent and os.path.realpath(cmd) == os.path.realpath(binary):
            return int(p)
    return None


class Copy:
    def __init__(self, name, role, work, binary):
        self.name, self.role, self.work, self.binary = name, role, work, binary
        self.record = os.path.join(work, "record-" + name)
        self.trace = os.path.join(work, "trace-" + name)
        self.proc = None
        self.pid = None      # the program itself
        self.conts = 0       # SIGCONTs sent
        self.going = False   # sent on at every stop from now on

    def start(self):
        script = os.path.join(self.work, "script-" + self.name)
        with open(script, "w") as f:
            f.write("".join(line + "\n" for line in self.role["script"]))
        run = os.path.join(self.work, "run")
        env = {"ZVDIR": os.path.join(self.work, "zvdir"), "QXDIR": os.path.join(self.work, "qxdir"),
               "HOME": os.path.join(self.work, "home"), "PATH": "/usr/bin:/bin", "QT_QPA_PLATFORM": "offscreen",
               "ZELVANE_SCRIPT": script, "ZELVANE_RECORD": self.record}
        command = [self.binary, "fodo.zvx"]
        if "pause" in self.role:
            pause = os.path.join(run, self.role["pause"])
            stop = [] if self.role.get("count_only") else ["-e", "inject=%s:signal=SIGSTOP:when=%d" % self.role.get(
                "pause_at", ("all", 1))]
            command = ["strace", "-f", "-qq", "-o", self.trace, "-P", pause] + stop + ["--"] + command
        self.out = open(os.path.join(self.work, "stderr-" + self.name), "w")
        self.proc = subprocess.Popen(command, cwd=run, env=env, stdout=self.out, stderr=self.out)
        if "pause" not in self.role:
            self.pid = self.proc.pid

    def ended(self):
        return self.proc is not None and self.proc.poll() is not None

    def stops(self):
        """How many times strace has stopped the program (its lines start
        with the process number, padded to five places)."""
        try:
            with open(self.trace) as f:
                lines = [line.split(None, 1) for line in f]
        except OSError:
            return 0
        return sum(1 for w in lines if len(w) == 2 and w[0] == str(self.pid) and w[1].startswith("--- stopped by SIGSTOP"))

    def service(self):
        """Finds the program under strace; sends a going copy on at a stop."""
        if self.pid is None and self.proc is not None:
            self.pid = child_of(self.proc.pid, self.binary)
        if self.going and self.pid is not None and not self.ended() and self.stops() > self.conts:
            self.conts += 1
            os.kill(self.pid, signal.SIGCONT)

    def paused(self):
        return self.pid is not None and self.stops() > self.conts and process_state(self.pid) in ("t", "T")

    def state(self):
        """What the copy is doing, for a message."""
        try:
            with open(self.trace) as f:
                tail = f.read()[-300:]
        except OSError:
            tail = ""
        return "copy %s: process %s in state %s, stopped %d times, sent on %d times, trace ends %r" % (
            self.name, self.pid, process_state(self.pid) if self.pid else None, self.stops(), self.conts, tail)

    def kill(self):
        if self.proc is not None and not self.ended():
            if self.pid is not None and self.pid != self.proc.pid:
                try:
                    os.kill(self.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            self.proc.kill()
            self.proc.wait()


def wait_until(copies, done, what, deadline):
    while not done():
        for c in copies.values():
            c.service()
        if time.monotonic() > deadline:
            raise RuntimeError("timed out waiting for " + what + ": " + "; ".join(c.state() for c in copies.values()))
        time.sleep(POLL)


def record_lines(copy, rundir=None):
    """The copy's record, the run folder written RUNDIR when it is given."""
    try:
        with open(copy.record) as f:
            return [line.rstrip("\n").replace(rundir or "\0", "RUNDIR") for line in f]
    except OSError:
        return []


def said(lines):
    """Every text drawn, its pieces joined: one line of words."""
    words = []
    for line in lines:
        if line.startswith("text "):
            parts = line.split(" ", 3)
            if len(parts) == 4:
                words.extend(parts[3].split())
    return " ".join(words)


def new_work(root):
    """A fresh folder of a run (its run folder holding fodo.zvx) and the
    folders beside it."""
    work = tempfile.mkdtemp()
    run = os.path.join(work, "run")
    for d in ("run", "zvdir", "qxdir", "home"):
        os.mkdir(os.path.join(work, d))
    shutil.copy(os.path.join(root, "examples/fodo.zvx"), run)
    return work, run


def pause_before(role, binary, root, deadline):
    """Where a stop comes right before the copy's first call "pause_before"
    on its pause file (strace's stop comes as a call returns): the call on
    that file just before it and how many of those there were then, counted
    in a run of the same script in a folder of its own."""
    work, _ = new_work(root)
    dry = Copy("count", dict(role, count_only=True), work, binary)
    try:
        dry.start()
        wait_until({"count": dry}, dry.ended, "the end of the counting run", deadline)
        calls = []
        with open(dry.trace) as f:
            for line in f:
                words = line.split(None, 1)
                if len(words) == 2 and "(" in words[1] and not words[1].startswith("<"):
                    calls.append(words[1].split("(", 1)[0])
    finally:
        dry.kill()
        shutil.rmtree(work, ignore_errors=True)
    if role["pause_before"] not in calls or calls.index(role["pause_before"]) == 0:
        raise RuntimeError("no call on %s before its %s: %s" % (role["pause"], role["pause_before"], calls))
    before = calls[:calls.index(role["pause_before"])]
    return before[-1], before.count(before[-1])


def run_scenario(name, binary, root):
    scenario = SCENARIOS[name]
    work, run = new_work(root)
    shutil.copy(os.path.join(root, "examples/fodo.zvx"), os.path.join(run, "fodo.before"))
    shutil.copy(os.path.join(root, "tests/e2e/checks/aperture_tables.py"), run)
    for path, text in scenario.get("lines", []):
        with open(os.path.join(run, path), "a") as f:
            f.write(text + "\n")
    for path, link in scenario.get("hardlinks", []):
        os.link(os.path.join(run, path), os.path.join(run, link))
    copies = {n: Copy(n, scenario[n], work, binary) for n in ("A", "B") if n in scenario}
    fail = []
    deadline = time.monotonic() + DEADLINE
    try:
        for c in copies.values():
            if "pause_before" in c.role:
                c.role = dict(c.role, pause_at=pause_before(c.role, binary, root, deadline))
        for step in scenario["steps"]:
            verb, *rest = step.split()
            if verb == "start":
                copies[rest[0]].start()
            elif verb == "paused":
                c = copies[rest[0]]
                wait_until(copies, lambda: c.paused() or c.ended(), "the pause of copy " + c.name, deadline)
                if c.ended():
                    raise RuntimeError("copy %s ended before its pause (%s)" % (c.name, open(c.out.name).read()))
            elif verb == "run":
                c = copies[rest[0]]
                c.start()
                wait_until(copies, c.ended, "the end of copy " + c.name, deadline)
            elif verb == "end":
                c = copies[rest[0]]
                c.going = True
                wait_until(copies, c.ended, "the end of copy " + c.name, deadline)
            elif verb == "rename":
                os.rename(os.path.join(run, rest[0]), os.path.join(run, rest[1]))
            elif verb == "remove":
                os.remove(os.path.join(run, rest[0]))
            elif verb == "mkfifo":
                os.mkfifo(os.path.join(run, rest[0]))
    except RuntimeError as e:
        fail.append(str(e))
    finally:
        for c in copies.values():
            c.kill()

    for n, c in copies.items():
        lines = record_lines(c, run)
        at = 0
        for want in scenario.get("expect", {}).get(n, []):
            try:
                at = lines.index(want, at) + 1
            except ValueError:
                fail.append("copy %s: no record line %r after line %d" % (n, want, at))
        for text in scenario.get("absent", {}).get(n, []):
            if any(text in line for line in lines):
                fail.append("copy %s: a record line holds %r" % (n, text))
        screen = said(record_lines(c)).replace(run, "RUNDIR")
        for text in scenario.get("said", {}).get(n, []):
            if " ".join(text.split()) not in screen:
                fail.append("copy %s: the screen never said %r" % (n, text))
    for check in scenario.get("checks", []) + [["cmp", "fodo.zvx", "fodo.before"]]:
        done = subprocess.run(check, cwd=run, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            fail.append("check %s: %s" % (" ".join(check), done.stdout.strip()))
    if fail:
        for n, c in copies.items():
            print("--- record of copy", n)
            print("\n".join(record_lines(c, run)))
            print("--- stderr of copy", n)
            print(open(c.out.name).read() if c.proc is not None else "(not started)")
    shutil.rmtree(work, ignore_errors=True)
    return fail


def main(binary, root, name):
    if shutil.which("strace") is None:
        print("SKIP: no strace")
        return 77
    probe = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "--", "true"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if probe.returncode != 0:
        print("SKIP: tracing is refused here:", probe.stderr.strip())
        return 77
    fail = run_scenario(name, os.path.abspath(binary), os.path.abspath(root))
    for f in fail:
        print("FAIL:", f)
    return 1 if fail else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
