#!/usr/bin/env python3
"""Whether DISPLAY is a server of this run's own: x_display_check.py
prints DISPLAY, then ends with 0 when the server there takes the cookie of
XAUTHORITY for that display and refuses a connection without one (so the
server is the one that cookie was made for), else with 1 and why.

The X protocol's connection setup is spoken here directly (a request of
byte order, version and authorisation; the reply's first byte is 1 for
success), so no X client needs to be installed.
"""
import os
import socket
import struct
import sys


def cookie(path, number):
    """The MIT-MAGIC-COOKIE-1 of the authority file for that display."""
    data = open(path, "rb").read()
    at = 0

    def field():
        nonlocal at
        (n,) = struct.unpack_from(">H", data, at)
        value = data[at + 2:at + 2 + n]
        at += 2 + n
        return value

    while at < len(data):
        at += 2  # the address family
        field()  # the address
        num, name, value = field(), field(), field()
        if num == number.encode() and name == b"MIT-MAGIC-COOKIE-1":
            return value
    return None


def pad(b):
    return b + b"\0" * (-len(b) % 4)


def connect(number, name, value):
    """A connection to the server of display `number` with that
    authorisation (empty for none), and whether the server took it."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(30)
    try:
        s.connect("\0/tmp/.X11-unix/X" + number)
    except OSError:
        s.connect("/tmp/.X11-unix/X" + number)
    s.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(name), len(value)) + pad(name) + pad(value))
    return s, s.recv(1) == b"\x01"


display = os.environ.get("DISPLAY", "")
print(display, flush=True)
number = display[1:].split(".")[0] if display.startswith(":") else ""
if not number.isdigit():
    sys.exit("DISPLAY '%s' is not a local display" % display)
key = cookie(os.environ.get("XAUTHORITY", ""), number)
if key is None:
    sys.exit("XAUTHORITY holds no cookie for %s" % display)
# The refusal is tried while the first connection stays open: a server whose
# last client leaves resets, and drops connections meanwhile.
first, taken = connect(number, b"MIT-MAGIC-COOKIE-1", key)
if not taken:
    sys.exit("the server at %s refuses this run's cookie" % display)
second, taken = connect(number, b"", b"")
if taken:
    sys.exit("the server at %s takes a connection without a cookie" % display)
