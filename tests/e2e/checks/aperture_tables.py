"""Checks an aperture file: aperture_tables.py FILE DATAFILE TRACES ELEMENTS

The file holds text only (no NUL byte, which a write at a stale offset into
a shorter file leaves), starts with the header of DATAFILE, and then holds
exactly TRACES tables of a trace over elements 1 to ELEMENTS, each whole:
its rows in order, then its maxima and its run summary. Nothing else stands
between them but the table headers and blank lines.
"""
import re
import sys

ROW = re.compile(r"^ +(\d+)  \S+ +(-?\d+\.\d\d +){7}$")


def main(path, datafile, traces, elements):
    data = open(path, "rb").read()
    nul = data.find(b"\0")
    if nul >= 0:
        return f"{path} holds a NUL byte at {nul}"
    lines = data.decode("ascii").split("\n")
    if not lines[0].startswith(" FILENAME: " + datafile + " "):
        return f"{path} starts with {lines[0]!r}, not the header of {datafile}"
    tables, rows = 0, []
    for n, line in enumerate(lines, 1):
        if m := ROW.match(line):
            rows.append(int(m.group(1)))
        elif line.startswith(" MAX VALUES:"):
            if rows != list(range(1, elements + 1)):
                return f"table {tables + 1} ends at line {n} with rows {rows}"
            tables, rows = tables + 1, []
        elif rows and line.strip():
            return f"line {n} breaks the rows of table {tables + 1}: {line!r}"
    if rows:
        return f"rows {rows} stand after the last table's maxima"
    if tables != traces:
        return f"{path} holds {tables} whole tables, not {traces}"
    return None


if __name__ == "__main__":
    fault = main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    if fault:
        print("FAIL:", fault)
        sys.exit(1)
