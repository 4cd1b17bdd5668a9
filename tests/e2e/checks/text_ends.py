"""Checks where the texts of a run stand: text_ends.py RECORD CELL [LABELS]

RECORD is a kit record, CELL the width of one character cell in plot units
(30, or 36 on small screens, where the cell is 60 high rather than 50). A
text drawn from (x, y) covers one cell per character, from its first
non-blank character to its last, and from its baseline y up to y + the cell
height.

Every text of the record lies inside the plot space, 0..4000 x 0..3100.

The graph is what the record draws after the last G or Q key (Q draws a
graph of its own). The scale lines and the labels ("A=" or "not reached") of
its two right phase-space panels (box 3000..3900) stand where the panel puts
them, at 3000 and at 3000 + CELL / 2, unless they would end past 4000: then
they start just far enough to the left to end at 4000. It has two scale
lines there and LABELS labels (2 unless given), each counted once however
often it is drawn at its place. No text of the graph covers another, unless
it is the same text drawn again at the same place; the centroid marks "+"
and "*" are left out.
"""
import re
import sys

RIGHT_EDGE = 4000
TOP_EDGE = 3100
PANEL_LEFT = 3000


def cell_height(cell):
    return 60 if cell == 36 else 50


def texts_of(lines):
    out = []
    for line in lines:
        if line.startswith("text "):
            _, x, y, text = line.split(" ", 3)
            out.append((int(x), int(y), text))
    return out


def cells_covered(x, text, cell):
    """The x range [from, to) that the text's non-blank run covers; None for a blank text."""
    body = text.rstrip(" ")
    lead = len(body) - len(body.lstrip(" "))
    if lead == len(body):
        return None
    return x + cell * lead, x + cell * len(body)


def graph_lines(lines):
    start = None
    for i, line in enumerate(lines):
        if re.match(r"event 1 \S+ (71|103|81|113) ", line):
            start = i
    return [] if start is None else lines[start + 1:]


def main(record, cell, labels_wanted):
    faults = []
    height = cell_height(cell)
    lines = [line.rstrip("\n") for line in open(record, encoding="utf-8", errors="replace")]

    for x, y, text in texts_of(lines):
        span = cells_covered(x, text, cell)
        if span is None:
            continue
        if span[0] < 0 or span[1] > RIGHT_EDGE or y < 0 or y + height > TOP_EDGE:
            faults.append(f"leaves the page (x {span[0]}..{span[1]}, y {y}..{y + height}): {x} {y} {text}")

    graph = sorted(set(texts_of(graph_lines(lines))))
    scales, labels = set(), set()
    for x, y, text in graph:
        if x < RIGHT_EDGE // 2:
            continue  # the left column
        cells = len(text.rstrip(" "))
        if re.fullmatch(r" *-?[0-9.]+ mm   X +-?[0-9.]+ mrad", text):
            natural = PANEL_LEFT
            scales.add((x, y, text))
        elif re.match(r"[HV] (A=|not reached)", text):
            natural = PANEL_LEFT + cell // 2
            labels.add((x, y, text))
        else:
            continue
        want = min(natural, RIGHT_EDGE - cell * cells)
        if x != want:
            faults.append(f"starts at {x}, wanted {want}: {x} {y} {text}")
    if graph and (len(scales) != 2 or len(labels) != labels_wanted):
        faults.append(f"right panels: {len(scales)} scale lines and {len(labels)} labels, "
                      f"wanted 2 and {labels_wanted}")

    boxes = []
    for x, y, text in graph:
        span = cells_covered(x, text, cell)
        if span is not None and text.strip() not in ("+", "*"):
            boxes.append((span[0], span[1], y, y + height, f"{x} {y} {text}"))
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if a[0] < b[1] and b[0] < a[1] and a[2] < b[3] and b[2] < a[3]:
                faults.append(f"covers another text: '{a[4]}' and '{b[4]}'")

    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 2))
