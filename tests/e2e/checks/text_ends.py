"""Checks where the texts of a graph end: text_ends.py RECORD CELL

RECORD is a kit record, CELL the width of one character cell in plot units.
A text drawn from x ends at x + CELL * (its length without trailing blanks).
Every text of the record must end at x = 4000, the plot space's right edge,
at the latest. The scale lines and the A/B labels of the two right
phase-space panels (box 3000..3900) stand where the panel puts them, at 3000
and at 3000 + CELL / 2, unless they would end past 4000: then they start
just far enough to the left to end at 4000.
"""
import re
import sys

RIGHT_EDGE = 4000
PANEL_LEFT = 3000


def main(record, cell):
    faults = []
    scales = labels = 0
    for line in open(record, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        if not line.startswith("text "):
            continue
        _, x, y, text = line.split(" ", 3)
        x = int(x)
        cells = len(text.rstrip(" "))
        end = x + cell * cells
        if end > RIGHT_EDGE:
            faults.append(f"ends at {end}: {line}")
        if x < RIGHT_EDGE // 2:
            continue  # the left column
        if re.fullmatch(r" *-?[0-9.]+ mm   X +-?[0-9.]+ mrad", text):
            natural = PANEL_LEFT
            scales += 1
        elif re.match(r"[HV] A=", text):
            natural = PANEL_LEFT + cell // 2
            labels += 1
        else:
            continue
        want = min(natural, RIGHT_EDGE - cell * cells)
        if x != want:
            faults.append(f"starts at {x}, wanted {want}: {line}")
    if scales != 2 or labels != 2:
        faults.append(f"right panels: {scales} scale lines and {labels} labels, wanted 2 and 2")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
