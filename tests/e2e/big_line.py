"""Writes a line of 100 000 elements (a save of it is some 6 MB), alternate
thin lenses and drifts, for the runs that kill a save while it writes, and
the ZV.INI that lets the program read that many: big_line.py FILE ZVINI."""
import sys

with open(sys.argv[2], "w") as ini:
    ini.write("[GLOBAL]\n[ZELVANE]\nMaxElements = 100000\n")

n = 100000
with open(sys.argv[1], "w") as f:
    f.write("&DATA\n W=2.0, ER=938.272, Q=1.0, FREQ=425.0, XI=10.0\n BEAMI= 0.0 0.764 0.0 0.327\n")
    f.write(" EMITI= 10.0 10.0\n N1=1, N2=%d\n" % n)
    for k in range(1, n + 1):
        f.write(" NT(%d)=2 A(1,%d)=250.0 -250.0\n" % (k, k) if k % 2 else " NT(%d)=1 A(1,%d)=200.0\n" % (k, k))
    f.write("&END\n")
