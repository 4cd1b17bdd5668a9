"""Checks where the texts of a run stand:
text_ends.py RECORD CELL [LABELS] [--element-row-may-crowd]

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

With --element-row-may-crowd, the element row's numbers and type labels may
cover each other and the lines of the final-values column (from its "I = "
line to its "TIME: " line): the row spaces them by the elements' lengths
and a long column reaches down over it. Every other text is still checked
against them, the lines under the column above all.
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


ELEMENT_ROW = re.compile(r"[0-9]+|L|Q|PMQ|SOL|DBL|TRP|E|COL|RFQ|I|MGR|S|R|B\(v\)")


def column_of(graph_in_order):
    """The texts of the final-values column: its "I = " line to its "TIME: " line."""
    out, inside = set(), False
    for x, y, text in graph_in_order:
        if text.startswith("I = "):
            inside = True
        if inside:
            out.add((x, y, text))
        if inside and text.startswith("TIME: "):
            break
    return out


def main(record, cell, labels_wanted, element_row_may_crowd=False):
    faults = []
    height = cell_height(cell)
    lines = [line.rstrip("\n") for line in open(record, encoding="utf-8", errors="replace")]

    for x, y, text in texts_of(lines):
        span = cells_covered(x, text, cell)
        if span is None:
            continue
        if span[0] < 0 or span[1] > RIGHT_EDGE or y < 0 or y + height > TOP_EDGE:
            faults.append(f"leaves the page (x {span[0]}..{span[1]}, y {y}..{y + height}): {x} {y} {text}")

    graph_in_order = texts_of(graph_lines(lines))
    graph = sorted(set(graph_in_order))
    column = column_of(graph_in_order)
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

    def kind(x, y, text):
        if not element_row_may_crowd:
            return "text"
        if ELEMENT_ROW.fullmatch(text.strip()):
            return "element row"
        return "column" if (x, y, text) in column else "text"

    def may_cover(a, b):
        kinds = {a, b}
        return kinds == {"element row"} or kinds == {"element row", "column"}

    boxes = []
    for x, y, text in graph:
        span = cells_covered(x, text, cell)
        if span is not None and text.strip() not in ("+", "*"):
            boxes.append((span[0], span[1], y, y + height, f"{x} {y} {text}", kind(x, y, text)))
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if a[0] < b[1] and b[0] < a[1] and a[2] < b[3] and b[2] < a[3] and not may_cover(a[5], b[5]):
                faults.append(f"covers another text: '{a[4]}' and '{b[4]}'")

    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    flags = [a for a in sys.argv[1:] if a.startswith("--")]
    unknown = [f for f in flags if f != "--element-row-may-crowd"]
    if unknown:
        sys.exit(f"text_ends.py: unknown option {unknown[0]}")
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    sys.exit(main(args[0], int(args[1]), int(args[2]) if len(args) > 2 else 2, "--element-row-may-crowd" in flags))
