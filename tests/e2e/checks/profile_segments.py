"""Checks the lines of an SVG plot file of the graph: profile_segments.py SVG [SEGMENT ...]

The SVG's view box is the plot space (4000 x 3100 plot units, y up) scaled
to its width. Every line lies inside the plot space, and each lies wholly in
the profile panel (75..1175 high) or wholly in the band of the phase-space
panels above it (1225..3025), within a unit for the grid's half-unit
offsets: a line of the profile that starts far outside its panel runs down
the page across both.

Each SEGMENT, written X0,Y0,X1,Y1 in plot units, is a line the file holds.
"""
import sys
import xml.etree.ElementTree as ET

WIDTH, HEIGHT = 4000, 3100
PROFILE = (75, 1175)
PANELS = (1225, 3025)


def inside(lo_hi, ys):
    return all(lo_hi[0] - 1 <= y <= lo_hi[1] + 1 for y in ys)


def main(path, wanted):
    root = ET.parse(path).getroot()
    _, _, vw, vh = (float(v) for v in root.get("viewBox").split())
    sx, sy = WIDTH / vw, HEIGHT / vh
    segments = set()
    faults = []
    for el in root.iter():
        if not el.tag.endswith("polyline"):
            continue
        pts = [tuple(float(v) for v in p.split(",")) for p in el.get("points").split()]
        pts = [(x * sx, HEIGHT - y * sy) for x, y in pts]
        for a, b in zip(pts, pts[1:]):
            segments.add((round(a[0]), round(a[1]), round(b[0]), round(b[1])))
            xs, ys = (a[0], b[0]), (a[1], b[1])
            if not all(-1 <= x <= WIDTH + 1 for x in xs) or not all(-1 <= y <= HEIGHT + 1 for y in ys):
                faults.append(f"leaves the page: {a} to {b}")
            elif not inside(PROFILE, ys) and not inside(PANELS, ys):
                faults.append(f"crosses between the profile and the phase-space panels: {a} to {b}")
    for w in wanted:
        seg = tuple(int(v) for v in w.split(","))
        if seg not in segments:
            faults.append(f"no line {seg}")
    for f in faults[:20]:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
