#!/usr/bin/env python3
"""Every test has a time limit of its own (its TIMEOUT property), so that a
test that hangs fails at its limit rather than stalling the run until
ctest's default:

    check_time_limits.py CTEST BUILD_DIR   the tests of a build
    check_time_limits.py --json FILE       what `ctest --show-only=json-v1` printed

Exit code 0 when each has one, 1 (naming those without) when not.
"""
import json
import subprocess
import sys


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


if sys.argv[1] == "--json":
    with open(sys.argv[2]) as f:
        listing = json.load(f)
else:
    done = subprocess.run([sys.argv[1], "--test-dir", sys.argv[2], "--show-only=json-v1"], capture_output=True, text=True)
    if done.returncode != 0:
        print("ctest could not list the tests:\n" + done.stderr)
        sys.exit(1)
    listing = json.loads(done.stdout)
if not listing.get("tests"):
    print("ctest lists no tests")
    sys.exit(1)
names = without_limits(listing)
if names:
    print("tests with no time limit of their own (TIMEOUT):\n  " + "\n  ".join(names))
    sys.exit(1)
print("every one of the tests has a time limit of its own")
