#!/usr/bin/env python3
"""The time-limit check on a listing in which some tests have no limit (no
TIMEOUT, no properties at all, a TIMEOUT of 0): it must fail and name each
of them, and none of those with a limit:

    check_time_limits_selftest.py CHECK LISTING
"""
import subprocess
import sys

check, listing = sys.argv[1], sys.argv[2]
done = subprocess.run([sys.executable, check, "--json", listing], capture_output=True, text=True)
named = [line.strip() for line in done.stdout.splitlines()[1:]]
fail = []
if done.returncode == 0:
    fail.append("the check passed tests with no limit")
if sorted(named) != sorted(["Labelled.ButUntimed", "e2e.no_properties", "ZeroLimit"]):
    fail.append("the check named %s" % named)
for f in fail:
    print("FAIL: " + f)
print(done.stdout)
sys.exit(1 if fail else 0)
