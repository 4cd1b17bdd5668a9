#!/usr/bin/env python3
"""The time-limit check on small test trees made here, as a build lays
them out (a top CTestTestfile.cmake, a subfolder, a file of tests included
by its absolute name as GoogleTest's discovery does), beside a
Testing/Temporary/LastTest.log that a run is writing:

    check_time_limits_tree_selftest.py CHECK CTEST

Each case states whether the check passes, what it names, and that the
run's log is as it was and the check's temporary folder gone afterwards.
"""
import os
import subprocess
import sys
import tempfile

check, ctest = sys.argv[1], sys.argv[2]
RUNS_LOG = "Start testing: the outer run\n1/3 Test: Outer.Case\nits output, which must stay\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def make_tree(root, included_limit, relative_include):
    """Three tests: one at the top, one in sub/, one in a file sub/ includes.
    The included one has `included_limit` as its TIMEOUT (None: none); with
    `relative_include` the top also takes a fourth test from a file named
    relative to its folder, which only the build itself holds."""
    included = os.path.join(root, "sub", "discovered_tests.cmake")
    write(os.path.join(root, "CTestTestfile.cmake"),
          'add_test(Top.Case "true")\n'
          "set_tests_properties(Top.Case PROPERTIES TIMEOUT 60)\n"
          'subdirs("sub")\n' +
          ('include("beside.cmake" OPTIONAL)\n' if relative_include else ""))
    write(os.path.join(root, "sub", "CTestTestfile.cmake"),
          'add_test(Sub.Case "true")\n'
          "set_tests_properties(Sub.Case PROPERTIES TIMEOUT 120)\n"
          'include("%s")\n' % included)
    write(included,
          'add_test(Discovered.Case "true")\n' +
          ("set_tests_properties(Discovered.Case PROPERTIES TIMEOUT %s)\n" % included_limit
           if included_limit is not None else ""))
    if relative_include:
        write(os.path.join(root, "beside.cmake"),
              'add_test(Beside.Case "true")\nset_tests_properties(Beside.Case PROPERTIES TIMEOUT 60)\n')
    write(os.path.join(root, "Testing", "Temporary", "LastTest.log"), RUNS_LOG)


CASES = [
    # name, TIMEOUT of the included test, relative include, passes, words the check must print
    ("every test timed", 30, False, True, ["every one of the tests has a time limit"]),
    ("the included test untimed", None, False, False, ["Discovered.Case"]),
    ("the included test at a limit of 0", 0, False, False, ["Discovered.Case"]),
    ("a file the copy cannot reach", 30, True, False, ["lists 3 tests of the build's 4"]),
]

failures = []
for name, limit, relative, passes, words in CASES:
    with tempfile.TemporaryDirectory() as scratch:
        build, own_tmp = os.path.join(scratch, "build"), os.path.join(scratch, "tmp")
        os.makedirs(own_tmp)
        make_tree(build, limit, relative)
        env = dict(os.environ, TMPDIR=own_tmp)
        done = subprocess.run([sys.executable, check, ctest, build], capture_output=True, text=True, env=env)
        said = done.stdout + done.stderr
        if (done.returncode == 0) != passes:
            failures.append("%s: the check %s" % (name, "failed" if passes else "passed"))
        for w in words:
            if w not in said:
                failures.append("%s: the check did not say %r" % (name, w))
        for other in ("Top.Case", "Sub.Case", "Beside.Case"):
            if other in said:
                failures.append("%s: the check named %s, which has a limit" % (name, other))
        with open(os.path.join(build, "Testing", "Temporary", "LastTest.log")) as f:
            if f.read() != RUNS_LOG:
                failures.append("%s: the run's LastTest.log was changed" % name)
        if os.listdir(own_tmp):
            failures.append("%s: the check left %s in the temporary folder" % (name, os.listdir(own_tmp)))
        print("%s:\n  %s" % (name, said.strip().replace("\n", "\n  ")))
for f in failures:
    print("FAIL: " + f)
sys.exit(1 if failures else 0)
