#!/usr/bin/env python3
"""Every test has a time limit of its own (its TIMEOUT property), so that a
test that hangs fails at its limit rather than stalling the run until
ctest's default:

    check_time_limits.py CTEST BUILD_DIR   the tests of a build
    check_time_limits.py --json FILE       what `ctest --show-only=json-v1` printed

Exit code 0 when each has one, 1 (naming those without) when not.

Any ctest started on a build folder, even one that only lists, truncates
that folder's Testing/Temporary/LastTest.log, which the run this check is
part of is still writing. So the tests are listed from a copy of the
build's CTestTestfile.cmake tree in a temporary folder (the files the tree
includes are named by absolute paths and are read where they are), and
counted by `ctest -N` from another temporary folder whose one
CTestTestfile.cmake takes the build folder as its subfolder; a copy that
lists fewer tests than that has missed some and fails the check.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TESTFILE = "CTestTestfile.cmake"


def without_limits(listing):
    """The names of the tests with no TIMEOUT of their own above 0."""
    names = []
    for test in listing.get("tests", []):
        limit = 0
        for p in test.get("properties", []):
            if p.get("name") == "TIMEOUT":
                limit = p.get("value", 0)
        if not (isinstance(limit, (int, float)) and limit > 0):
            names.append(test["name"])
    return names


def copy_tree(build, to):
    """Each CTestTestfile.cmake under `build`, at the same place under `to`."""
    for folder, _, files in os.walk(build):
        if TESTFILE in files:
            place = os.path.join(to, os.path.relpath(folder, build))
            os.makedirs(place, exist_ok=True)
            shutil.copyfile(os.path.join(folder, TESTFILE), os.path.join(place, TESTFILE))


def reading_in_place(build, at):
    """A folder `at` whose test tree is the build's, read where it lies."""
    if "]==]" in build:
        raise ValueError("a build folder named with ]==] in it: " + build)
    os.makedirs(at)
    with open(os.path.join(at, TESTFILE), "w") as f:
        f.write("subdirs([==[%s]==])\n" % build)


def ctest(ctest_command, folder, *args):
    """What ctest printed for the tests of `folder`, or exits naming its error."""
    done = subprocess.run([ctest_command, "--test-dir", folder, *args], capture_output=True, text=True)
    if done.returncode != 0:
        print("ctest could not list the tests:\n" + done.stdout + done.stderr)
        sys.exit(1)
    return done.stdout


def listing_of_build(ctest_command, build):
    build = os.path.abspath(build)
    with tempfile.TemporaryDirectory(prefix="zv-time-limits-") as scratch:
        copy, whole = os.path.join(scratch, "copy"), os.path.join(scratch, "whole")
        copy_tree(build, copy)
        reading_in_place(build, whole)
        listing = json.loads(ctest(ctest_command, copy, "--show-only=json-v1"))
        counted = re.search(r"^Total Tests: (\d+)$", ctest(ctest_command, whole, "-N"), re.MULTILINE)
    if counted is None:
        print("ctest -N gave no count of the tests")
        sys.exit(1)
    listed, total = len(listing.get("tests", [])), int(counted.group(1))
    if listed < total:
        print("the copy of the test tree lists %d tests of the build's %d" % (listed, total))
        sys.exit(1)
    return listing


if sys.argv[1] == "--json":
    with open(sys.argv[2]) as f:
        listing = json.load(f)
else:
    listing = listing_of_build(sys.argv[1], sys.argv[2])
if not listing.get("tests"):
    print("ctest lists no tests")
    sys.exit(1)
names = without_limits(listing)
if names:
    print("tests with no time limit of their own (TIMEOUT):\n  " + "\n  ".join(names))
    sys.exit(1)
print("every one of the tests has a time limit of its own")
