"""ratolin-calc's drawings read back by real readers: the DXF by ezdxf
(Debian's python3-ezdxf), its outline checked by shapely (python3-shapely),
the SVG rendered by librsvg (rsvg-convert, librsvg2-bin). Each part skips
when its package is missing (scripts/bootstrap.sh test installs them).

Run by ctest with RATOLIN_CALC set to the program; uses /usr/bin/python3 for
Debian's modules."""

import json
import math
import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

CALC = os.environ.get("RATOLIN_CALC", "ratolin-calc")
SOURCE = os.environ.get("RATOLIN_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))

try:
    import ezdxf
    from ezdxf import path as ezpath
except ImportError:
    ezdxf = None
try:
    from shapely.geometry import LineString, Polygon
except ImportError:
    Polygon = None


def calc(*args, env=None):
    e = dict(os.environ, LC_ALL="C.UTF-8")
    e.update(env or {})
    return subprocess.run([CALC, *args], capture_output=True, env=e)


def numbers(*inputs):
    """The gear's numbers as ratolin-calc's json gives them."""
    out = calc(*inputs, "-f", "json")
    assert out.returncode == 0, out.stderr
    return json.loads(out.stdout)[0]


def drawn(fmt, *inputs, env=None, curves=None):
    out = calc(*inputs, "-f", fmt, *([f"--curves={curves}"] if curves else []), env=env)
    assert out.returncode == 0, out.stderr.decode()
    assert out.stderr == b""
    return out.stdout


def read_dxf(data, tmp):
    name = os.path.join(tmp, "gear.dxf")
    with open(name, "wb") as f:
        f.write(data)
    return ezdxf.readfile(name)


def flattened(entity, distance=1e-6):
    # The root and tip lands are arcs (bulges): flattened finely enough that
    # their chords stay within 1e-6 mm of the circles.
    return [(v.x, v.y) for v in ezpath.make_path(entity).flattening(distance)]


# The forms of a drawing's flanks and fillets, and how many of the cases
# each is read back in: the default all, the polyline (written as it always
# was) the first few.
CURVES = {"spline": None, "arcs": 4, "lines": 2}


def with_curves(cases):
    return [(case, c) for c, first in CURVES.items() for case in cases[:first]]


def outlines(msp, distance=1e-6):
    """Each gear's closed outline on layer OUTLINE, flattened: one LWPOLYLINE,
    or SPLINEs and ARCs end to end, the chain closing where it began."""
    found, chain = [], []
    for e in msp.query("LWPOLYLINE SPLINE ARC"):
        if e.dxf.layer != "OUTLINE":
            continue
        if e.dxftype() == "LWPOLYLINE":
            assert e.closed and chain == []
            found.append(flattened(e, distance))
            continue
        points = flattened(e, distance)
        if chain:
            assert math.dist(chain[-1], points[0]) < 1e-6, (chain[-1], points[0])
            points = points[1:]
        chain += points
        if len(chain) > 2 and math.dist(chain[-1], chain[0]) < 1e-6:
            found.append(chain[:-1])
            chain = []
    assert chain == [], "an outline left open"
    return found


def alternations(radii, level):
    """How often a closed sequence of radii crosses a level upwards."""
    above = [r > level for r in radii]
    return sum(1 for i in range(len(above)) if above[i] and not above[i - 1])


# Gears drawn by the tests: inputs of ratolin-calc, and how many teeth.
GEARS = [
    (("z=20", "m=2"), 20),
    (("z=8", "m=1"), 8),  # undercut
    (("z=6", "m=5"), 6),
    (("z=13", "m=0.5"), 13),
    (("z=57", "m=1.25"), 57),
    (("z=150", "m=1"), 150),
    (("Da=44.11", "z=20", "-s", "own"), 20),  # a worn gear's module
    (("D=100", "z=40", "-s", "own"), 40),
    (("z=8", "m=1", "x=0.3529411764705882"), 8),  # x_min = (14 - z)/17
    (("z=12", "m=2", "x=0.2"), 12),
    (("z=30", "m=1", "x=-0.5"), 30),
    (("z=20", "m=3", "x=1"), 20),
    # Helical: the transverse section (KHK's normal system examples among them).
    (("z=12", "m=3", "x=0.09809", "beta=30", "-s", "own"), 12),
    (("z=24", "m=3", "x=0.4", "beta=25"), 24),
    (("z=9", "m=2", "beta=40", "hand=L"), 9),
    (("z=15", "m=1", "x=-0.2", "beta=12"), 15),
]

# Pairs: inputs, and the teeth of both.
PAIRS = [
    (("z=20", "m=2", "z2=40"), 20, 40),
    (("z=12", "m=2", "x=0.3", "z2=30", "x2=-0.1"), 12, 30),
    (("z=17", "m=1", "z2=17"), 17, 17),
    (("z=14", "m=4", "x=0.5", "z2=60", "x2=0.5"), 14, 60),
    # KHK Gear Technical Reference, 4.3: the tips shortened to 44.840 and 79.400.
    (("z=12", "m=3", "x=0.6", "z2=24", "x2=0.36"), 12, 24),
    (("z=12", "m=3", "x=0.09809", "beta=30", "z2=60", "-s", "own"), 12, 60),
    (("z=19", "m=2", "beta=15", "hand=L", "z2=40", "x2=0.3"), 19, 40),
]

# A pinion and its rack: inputs, and the pinion's teeth.
RACKS = [
    (("z=20", "m=2", "z2=rack"), 20),
    (("z=12", "m=3", "x=0.6", "z2=rack"), 12),
    (("z=20", "m=2.5", "beta=10.96361111", "z2=rack"), 20),  # KHK: a helical rack of pitch 8 mm
    (("z=15", "m=1", "x=0.3", "beta=30", "hand=L", "z2=rack"), 15),
]


@unittest.skipIf(ezdxf is None, "python3-ezdxf is not installed")
class DxfReadBack(unittest.TestCase):
    def test_opens_audits_and_has_the_gear(self):
        with tempfile.TemporaryDirectory() as tmp:
            for (inputs, z), curves in with_curves(GEARS):
                with self.subTest(inputs=inputs, curves=curves):
                    g = numbers(*inputs)
                    doc = read_dxf(drawn("dxf", *inputs, curves=curves), tmp)
                    auditor = doc.audit()
                    self.assertEqual(len(auditor.errors), 0, [e.message for e in auditor.errors])
                    self.assertEqual(len(auditor.fixes), 0, [e.message for e in auditor.fixes])
                    self.assertEqual(doc.dxfversion, "AC1015")
                    self.assertEqual(doc.header["$INSUNITS"], 4)
                    msp = doc.modelspace()
                    drawn_outlines = outlines(msp, 1e-5)  # points on the curves, the lands' ends among them
                    self.assertEqual(len(drawn_outlines), 1)
                    flat = drawn_outlines[0]
                    if curves == "spline":
                        self.assertEqual(len(msp.query("SPLINE[layer=='OUTLINE']")), 2 * z)
                        self.assertEqual(len(msp.query("ARC[layer=='OUTLINE']")), 2 * z)
                    flat_radii = [math.hypot(x, y) for x, y in flat]
                    self.assertAlmostEqual(min(flat_radii), g["Df"] / 2, delta=1e-6)
                    self.assertAlmostEqual(max(flat_radii), g["Da"] / 2, delta=1e-6)
                    self.assertEqual(alternations(flat_radii, (g["Da"] + g["Df"]) / 4), z)
                    circles = msp.query("CIRCLE[layer=='CIRCLES']")
                    by_type = {c.dxf.linetype: c.dxf.radius for c in circles}
                    self.assertEqual(len(by_type), 4, "each circle in a linetype of its own")
                    self.assertAlmostEqual(by_type["CENTER"], g["D"] / 2, delta=1e-6)  # reference
                    self.assertAlmostEqual(by_type["DIVIDE"], g["Da"] / 2, delta=1e-6)  # tip
                    self.assertAlmostEqual(by_type["DOT"], g["Df"] / 2, delta=1e-6)  # root
                    # base: db = d·cos αt, αt = 20° for a spur gear (ISO 21771)
                    alpha = math.atan(math.tan(math.radians(20)) / math.cos(math.radians(g.get("beta", 0))))
                    self.assertAlmostEqual(by_type["DASHED"], g["D"] / 2 * math.cos(alpha), delta=1e-6)
                    for lt in by_type:
                        self.assertIn(lt, doc.linetypes)
                    self.assertEqual(len(msp.query("LINE[layer=='CENTRE']")), 2)

    @unittest.skipIf(Polygon is None, "python3-shapely is not installed")
    def test_outline_is_a_simple_polygon(self):
        with tempfile.TemporaryDirectory() as tmp:
            for z, curves in with_curves([6, 8, 7, 9, 10, 11, 12, 14, 17, 20, 25, 31, 50, 80, 113, 150]):
                with self.subTest(z=z, curves=curves):
                    doc = read_dxf(drawn("dxf", f"z={z}", "m=1", curves=curves), tmp)
                    poly = Polygon(outlines(doc.modelspace(), 1e-5)[0])
                    self.assertTrue(poly.is_valid)
                    self.assertTrue(poly.exterior.is_simple)


@unittest.skipIf(ezdxf is None or Polygon is None, "python3-ezdxf or python3-shapely is not installed")
class PairMeshed(unittest.TestCase):
    def test_no_overlap_and_contact_on_the_line_of_action(self):
        with tempfile.TemporaryDirectory() as tmp:
            for (inputs, z, z2), curves in with_curves(PAIRS):
                with self.subTest(inputs=inputs, curves=curves):
                    g = numbers(*inputs)
                    doc = read_dxf(drawn("dxf", *inputs, curves=curves), tmp)
                    self.assertEqual(len(doc.audit().errors), 0)
                    msp = doc.modelspace()
                    a, b = [Polygon(o) for o in outlines(msp, 1e-5)]
                    self.assertTrue(a.is_valid and b.is_valid)
                    # The polyline's chords lie inside the convex flanks; a
                    # curve may stand out by its tolerance, 0.1 µm, on either.
                    if curves == "lines":
                        self.assertLessEqual(a.intersection(b).area, 1e-6)
                    else:
                        self.assertEqual(a.buffer(-1.1e-4).intersection(b.buffer(-1.1e-4)).area, 0)
                    self.assertLessEqual(a.distance(b), 1e-4, "the flanks touch")
                    centres = sorted({(round(c.dxf.center.x, 9), round(c.dxf.center.y, 9))
                                      for c in msp.query("CIRCLE")})
                    self.assertEqual(len(centres), 2)
                    self.assertAlmostEqual(centres[1][0] - centres[0][0], g["aw"], delta=1e-6)
                    action = msp.query("LINE[layer=='ACTION']")[0]
                    p, q = action.dxf.start, action.dxf.end
                    # The line of action touches both base circles (db = m·z·cos α) ...
                    self.assertAlmostEqual(math.hypot(p.x, p.y), g["db"] / 2, delta=1e-6)
                    self.assertAlmostEqual(math.hypot(q.x - g["aw"], q.y), g["db2"] / 2, delta=1e-6)
                    # ... and where it crosses the first gear's flank it crosses the
                    # mate's: the flanks touch on it (they stand square to it there).
                    line = LineString([(p.x, p.y), (q.x, q.y)])
                    near = lambda geom: min(getattr(geom, "geoms", [geom]),
                                            key=lambda pt: math.hypot(pt.x - g["aw"] * z / (z + z2), pt.y))
                    on_a = near(line.intersection(a.exterior))
                    on_b = near(line.intersection(b.exterior))
                    self.assertLessEqual(math.hypot(on_a.x - on_b.x, on_a.y - on_b.y), 2e-4)
                    for poly, teeth in ((a, z), (b, z2)):
                        cx, cy = (0, 0) if poly is a else (g["aw"], 0)
                        radii = [math.hypot(x - cx, y - cy) for x, y in poly.exterior.coords[:-1]]
                        self.assertEqual(alternations(radii, (max(radii) + min(radii)) / 2), teeth)
                        # Each with the tip it has in the pair, as the numbers give it.
                        tip, root = (g["Da1"], g["Df"]) if poly is a else (g["Da2"], g["Df2"])
                        self.assertAlmostEqual(max(radii), tip / 2, delta=1e-6)
                        self.assertAlmostEqual(min(radii), root / 2, delta=1e-6)
        shortened = [numbers(*inputs) for inputs, _, _ in PAIRS]
        self.assertGreater(sum(1 for g in shortened if g["Da1"] < g["Da"] - 0.1), 1)


@unittest.skipIf(ezdxf is None or Polygon is None, "python3-ezdxf or python3-shapely is not installed")
class RackMeshed(unittest.TestCase):
    def test_no_overlap_and_the_rack_where_it_stands(self):
        with tempfile.TemporaryDirectory() as tmp:
            for (inputs, z), curves in with_curves(RACKS):
                with self.subTest(inputs=inputs, curves=curves):
                    g = numbers(*inputs)
                    doc = read_dxf(drawn("dxf", *inputs, curves=curves), tmp)
                    auditor = doc.audit()
                    self.assertEqual(len(auditor.errors), 0, [e.message for e in auditor.errors])
                    msp = doc.modelspace()
                    pinion, rack = [Polygon(o) for o in outlines(msp, 1e-5)]
                    self.assertTrue(pinion.is_valid and rack.is_valid)
                    # As a pair's (PairMeshed): the curves within 0.1 µm either way.
                    if curves == "lines":
                        self.assertLessEqual(pinion.intersection(rack).area, 1e-6)
                    else:
                        self.assertEqual(pinion.buffer(-1.1e-4).intersection(rack.buffer(-1.1e-4)).area, 0)
                    self.assertLessEqual(pinion.distance(rack), 1e-4, "the flanks touch")
                    # Its lines: the pitch line d/2 + x·mn below the axis, the tip mn
                    # above it, the root 1.25·mn below.
                    lines = {e.dxf.linetype: e.dxf.start.y for e in msp.query("LINE[layer=='CIRCLES']")}
                    # (A DXF holds 0.1 µm.)
                    self.assertAlmostEqual(lines["CENTER"], -g["rack_a"], delta=1e-6)
                    self.assertAlmostEqual(lines["DIVIDE"], -g["rack_a"] + g["m"], delta=1e-6)
                    self.assertAlmostEqual(lines["DOT"], -g["rack_a"] - 1.25 * g["m"], delta=1e-6)
                    # Its teeth a pitch apart: where the rack's outline crosses the pitch line.
                    y = lines["CENTER"]
                    xs = sorted(p.x for p in LineString([(rack.bounds[0], y), (rack.bounds[2], y)])
                                .intersection(rack.exterior).geoms)
                    steps = [b - a for a, b in zip(xs[1::2], xs[3::2])]
                    for step in steps:
                        self.assertAlmostEqual(step, g["rack_p"], delta=1e-6)
                    # The line of action from the base circle (db) at αt to the rack.
                    action = msp.query("LINE[layer=='ACTION']")[0]
                    p, q = action.dxf.start, action.dxf.end
                    self.assertAlmostEqual(math.hypot(p.x, p.y), g["db"] / 2, delta=1e-6)
                    self.assertAlmostEqual(math.degrees(math.atan2(p.y - q.y, q.x - p.x)), g.get("alfa_t", 20),
                                           delta=1e-5)
                    radii = [math.hypot(x, y) for x, y in pinion.exterior.coords[:-1]]
                    self.assertEqual(alternations(radii, (max(radii) + min(radii)) / 2), z)

    def test_the_svg_names_the_helix_and_its_hand(self):
        svg = drawn("svg", "z=15", "m=1", "x=0.3", "beta=30", "hand=L", "z2=rack").decode()
        for text in ("Čelní ozubené kolo se šikmými zuby a hřeben", "Úhel sklonu zubů", "β = 30°, levé stoupání",
                     "Smysl stoupání zubů hřebene", "Posuv hřebene na otáčku kola"):
            self.assertIn(text, svg)


def read_png(name):
    """8-bit RGB or RGBA, not interlaced, as rsvg-convert writes it."""
    with open(name, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


FILL = (0xDC, 0xE6, 0xF0)  # the outline's fill


@unittest.skipIf(shutil.which("rsvg-convert") is None, "librsvg2-bin is not installed")
class SvgRendered(unittest.TestCase):
    def test_renders_without_warning_and_shows_the_teeth(self):
        with tempfile.TemporaryDirectory() as tmp:
            for (inputs, z), curves in with_curves(GEARS[:6]):
                with self.subTest(inputs=inputs, curves=curves):
                    g = numbers(*inputs)
                    svg = drawn("svg", *inputs, curves=curves).decode()
                    self.assertIn('width="', svg)
                    head = svg[:svg.index(">", svg.index("<svg")) + 1]
                    self.assertRegex(head, r'width="[0-9.]+mm" height="[0-9.]+mm" viewBox="[-0-9. ]+"')
                    for text in ("Modul ozubení", "Počet zubů", "Průměr hlavové kružnice", "Modul řady A", "Datum"):
                        self.assertIn(text, svg)
                    src, png = os.path.join(tmp, "gear.svg"), os.path.join(tmp, "gear.png")
                    with open(src, "w", encoding="utf-8") as f:
                        f.write(svg)
                    out = subprocess.run(["rsvg-convert", "-o", png, src], capture_output=True)
                    self.assertEqual(out.returncode, 0)
                    self.assertEqual(out.stderr, b"", "rsvg-convert warned")
                    # The gear alone, large enough for 16 pixels a tooth on the ring.
                    box = g["Da"] / 2 + 1
                    pixels = max(400, 6 * z)
                    crop = svg.replace(head, '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                                       'viewBox="%r %r %r %r">' % (pixels, pixels, -box, -box, 2 * box, 2 * box), 1)
                    with open(src, "w", encoding="utf-8") as f:
                        f.write(crop)
                    out = subprocess.run(["rsvg-convert", "-o", png, src], capture_output=True)
                    self.assertEqual(out.returncode, 0)
                    width, height, bpp, rows = read_png(png)
                    view = [-box, -box, 2 * box, 2 * box]
                    scale = width / view[2]

                    def colour(x_mm, y_mm):
                        px = int((x_mm - view[0]) * scale)
                        py = int((-y_mm - view[1]) * scale)
                        p = rows[py][px * bpp:px * bpp + 3]
                        if all(abs(p[i] - FILL[i]) <= 6 for i in range(3)):
                            return "fill"
                        return "paper" if min(p) >= 250 else "line"

                    def filled(x_mm, y_mm):
                        return colour(x_mm, y_mm) == "fill"

                    r, ra, rf = g["D"] / 2, g["Da"] / 2, g["Df"] / 2
                    # Between the reference and tip circles, clear of the dashed ones.
                    level = r + 0.45 * (ra - r)
                    ring = [colour(level * math.cos(2 * math.pi * i / 4000), level * math.sin(2 * math.pi * i / 4000))
                            for i in range(4000)]
                    # Fill and paper in turn; the outline's stroke between them left out.
                    ring = [c for c in ring if c != "line"]
                    teeth = sum(1 for i in range(len(ring)) if ring[i] == "fill" and ring[i - 1] == "paper")
                    self.assertEqual(teeth, z)
                    # The body inside the root circle filled, nothing beyond the tip circle.
                    inside = [filled(0.7 * rf * math.cos(a / 7), 0.7 * rf * math.sin(a / 7)) for a in range(44)]
                    self.assertGreater(sum(inside), 40)
                    outside = [filled((ra + 0.5) * math.cos(a / 7), (ra + 0.5) * math.sin(a / 7)) for a in range(44)]
                    self.assertEqual(sum(outside), 0)


# A pair as a drawing gives it: allowances of both gears and of the centre
# distance, and an accuracy grade with the marks a reader could take for
# its own (markup, DXF's %%, ^ and \\U+ codes).
TOLERANCED = ("z=20", "m=2", "z2=40", "As=-0.05,-0.10", "As2=-0.04,-0.08", "Aa=0.03,-0.03")
GRADE = "8 DIN 3962 <b>&amp;</b> %%d ^J \\U+0041 ž"


def with_deviations(nominal, upper, lower):
    """ "15.3209 -0.047/-0.094", as the table writes a dimension and its limits."""
    def shown(v):
        t = ("%.4f" % v).rstrip("0").rstrip(".")
        return "0" if t in ("0", "-0") else t
    def deviation(d):
        t = shown(d)
        return t if t == "0" or t.startswith("-") else "+" + t
    return "%s %s/%s" % (shown(nominal), deviation(upper - nominal), deviation(lower - nominal))


def expected_table(g):
    """The rows a pair's data table must show, from the numbers of its json."""
    return {
        "m": (str(g["m"]), str(g["m"])),
        "z": (str(g["z"]), str(g["z2"])),
        "\u03b1": ("20", "20"),
        "Wk": (with_deviations(g["Wk"], g["Wk_max"], g["Wk_min"]), with_deviations(g["Wk2"], g["Wk2_max"], g["Wk2_min"])),
        "M": (with_deviations(g["M"], g["M_max"], g["M_min"]), with_deviations(g["M2"], g["M2_max"], g["M2_min"])),
        "s": (with_deviations(g["s"], g["s_max"], g["s_min"]), with_deviations(g["s2"], g["s2_max"], g["s2_min"])),
        "aw": (with_deviations(g["aw"], g["aw_max"], g["aw_min"]),),
    }


@unittest.skipIf(ezdxf is None, "python3-ezdxf is not installed")
class DxfTable(unittest.TestCase):
    def test_the_gear_data_table_in_text_entities(self):
        from ezdxf.lldxf.encoding import decode_dxf_unicode
        g = numbers(*TOLERANCED)
        with tempfile.TemporaryDirectory() as tmp:
            doc = read_dxf(drawn("dxf", *TOLERANCED, "grade=" + GRADE), tmp)
            auditor = doc.audit()
            self.assertEqual(len(auditor.errors) + len(auditor.fixes), 0)
            texts = doc.modelspace().query("TEXT[layer=='TABLE']")
            # Rows of text by their height on the drawing, left to right.
            rows = {}
            for t in texts:
                at = t.dxf.align_point if t.dxf.halign == 2 else t.dxf.insert
                rows.setdefault(round(at.y, 6), []).append((at.x, decode_dxf_unicode(t.dxf.text)))
            table = {r[0][1]: [v for _, v in sorted(r)][1:] for r in (sorted(v) for v in rows.values())}
            for name, values in expected_table(g).items():
                with self.subTest(name=name):
                    self.assertEqual(tuple(table[name][-len(values):]), values, table[name])
            # The grade exactly as given, in both columns.
            self.assertEqual(table["Stupeň přesnosti"], [GRADE, GRADE])
            # The table lies within the drawing's extents, right of the gears.
            xs = [t.dxf.insert.x for t in texts]
            self.assertLessEqual(max(xs), doc.header["$EXTMAX"][0])
            self.assertGreater(min(xs), g["aw"] + g["Da2"] / 2)


class SvgTable(unittest.TestCase):
    def test_the_gear_data_table_and_a_grade_kept_as_text(self):
        import xml.etree.ElementTree as ET
        g = numbers(*TOLERANCED)
        svg = drawn("svg", *TOLERANCED, "grade=" + GRADE).decode()
        root = ET.fromstring(svg)
        ns = "{http://www.w3.org/2000/svg}"
        texts = [(float(t.get("y")), float(t.get("x")), t.text) for t in root.iter(ns + "text")]
        self.assertEqual(list(root.iter(ns + "b")), [], "the grade's markup stays text")
        rows = {}
        for y, x, t in texts:
            rows.setdefault(y, []).append((x, t))
        table = {r[0][1]: [v for _, v in r][1:] for r in (sorted(v) for v in rows.values())}
        for name, values in expected_table(g).items():
            with self.subTest(name=name):
                self.assertEqual(tuple(table[name][-len(values):]), values, table[name])
        self.assertEqual(table["Stupeň přesnosti"], [GRADE, GRADE])


try:
    from PIL import ImageFont
    FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    if not os.path.exists(FONT):
        ImageFont = None
except ImportError:
    ImageFont = None


@unittest.skipIf(ImageFont is None, "python3-pil or fonts-dejavu-core is not installed")
class TitleBlockFits(unittest.TestCase):
    """Each text of the title block, measured in the drawing's first font
    (DejaVu Sans, of the face's height), stays inside the block and clear of
    the texts beside it, in Czech and in English alike."""

    def test_every_text_in_its_place(self):
        import xml.etree.ElementTree as ET
        ns = "{http://www.w3.org/2000/svg}"
        cases = [("z=20", "m=2"), TOLERANCED + ("grade=8 DIN 3962",), ("z=12", "m=2", "x=0.3", "z2=30"),
                 # the helix's rows and the rack's, and the longest headings
                 ("z=19", "m=2", "beta=15", "hand=L", "z2=40", "x2=0.3"), ("z=9", "m=2", "beta=40"),
                 ("z=12", "m=3", "x=0.6", "z2=rack"), ("z=15", "m=1", "x=0.3", "beta=30", "hand=L", "z2=rack")]
        for language in ("cs", "en"):
            for args in cases:
                with self.subTest(language=language, args=args):
                    root = ET.fromstring(drawn("svg", *args, env={"RATOLIN_LANG": language}).decode())
                    block = next(g for g in root.iter(ns + "g") if g.get("font-size"))
                    size = float(block.get("font-size"))
                    frame = block.find(ns + "rect")
                    left = float(frame.get("x"))
                    right = left + float(frame.get("width"))
                    fonts = {False: ImageFont.truetype(FONT, 100), True: ImageFont.truetype(FONT_BOLD, 100)}
                    rows = {}
                    for t in block.iter(ns + "text"):
                        width = fonts[t.get("font-weight") == "bold"].getlength(t.text) / 100 * size
                        x = float(t.get("x"))
                        span = (x - width, x) if t.get("text-anchor") == "end" else (x, x + width)
                        rows.setdefault(t.get("y"), []).append(span + (t.text,))
                    for row in rows.values():
                        row.sort()
                        self.assertGreaterEqual(row[0][0], left, row)
                        self.assertLessEqual(row[-1][1], right, row)
                        for a, b in zip(row, row[1:]):
                            self.assertLess(a[1] + 0.5, b[0], (a[2], b[2]))


# The README's drawings (make screenshots writes them; kept current here).
DOC_DRAWINGS = [
    ("gear.svg", ("z=24", "m=2")),
    ("pair.svg", ("z=12", "m=2", "x=0.3", "z2=30")),
    ("rack.svg", ("z=20", "m=2.5", "beta=10.96361111", "hand=L", "z2=rack")),
]
DOC_DATE = {"SOURCE_DATE_EPOCH": "1797724800"}  # 20.12.2026


def write_doc_drawings(folder):
    for name, inputs in DOC_DRAWINGS:
        target = os.path.join(folder, name)
        if os.path.exists(target):
            os.unlink(target)
        out = calc(*inputs, "-f", "svg", "-o", target, env=DOC_DATE)
        if out.returncode != 0:
            raise SystemExit(out.stderr.decode())


class DocDrawings(unittest.TestCase):
    def test_the_readmes_drawings_are_current(self):
        for name, inputs in DOC_DRAWINGS:
            with self.subTest(name=name):
                with open(os.path.join(SOURCE, "doc", "screens", name), "rb") as f:
                    committed = f.read()
                self.assertEqual(drawn("svg", *inputs, env=DOC_DATE), committed, "make screenshots")


class Refusals(unittest.TestCase):
    def test_lists_ranges_and_gears_that_cannot_be_drawn(self):
        cases = [
            (("z=17..20", "m=2", "-f", "svg"), "seznam ani rozsah"),
            (("z=17", "z=19", "m=2", "-f", "dxf"), "seznam ani rozsah"),
            (("m=2", "m=3", "z=20", "-f", "svg"), "seznam ani rozsah"),
            (("m=3", "D=100", "-f", "svg"), "není celé číslo"),
            (("m=5", "D=10", "-f", "dxf"), "Nesmyslný výsledek"),
            (("z=12", "m=3", "z2=rack", "-f", "svg"), "Nesmyslný výsledek"),  # the rack digs into the pinion
            (("z=20", "m=2", "beta=10", "beta=20", "-f", "svg"), "seznam ani rozsah"),
            # The reasons the numbers give: the fillet up to the tip, a pair
            # whose shortened tips leave too little contact.
            (("z=7", "m=2", "x=-1", "-f", "svg"), "Patní přechodová křivka sahá až k hlavové kružnici"),
            (("z=8", "m=1", "x=0.5", "z2=17", "x2=1", "-f", "dxf"), "Součinitel záběru eps_a = 0.9682"),
            # The form of the curves is a drawing's, given once, one of three.
            (("z=20", "m=2", "--curves=arcs"), "Tvar křivek --curves patří výkresu"),
            (("z=20", "m=2", "-f", "svg", "--curves", "nurbs"), "Neznámý tvar křivek nurbs"),
            (("z=20", "m=2", "-f", "dxf", "--curves=arcs", "--curves=lines"), "--curves je zadána dvakrát"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                out = calc(*args)
                self.assertEqual(out.returncode, 2)
                self.assertEqual(out.stdout, b"")
                self.assertIn(reason, out.stderr.decode())

    def test_never_overwrites(self):
        with tempfile.TemporaryDirectory() as tmp:
            name = os.path.join(tmp, "gear.svg")
            self.assertEqual(calc("z=20", "m=2", "-f", "svg", "-o", name).returncode, 0)
            with open(name, "rb") as f:
                first = f.read()
            self.assertTrue(first.startswith(b"<?xml"))
            out = calc("z=30", "m=2", "-f", "svg", "-o", name)
            self.assertEqual(out.returncode, 2)
            with open(name, "rb") as f:
                self.assertEqual(f.read(), first)


if __name__ == "__main__":
    import sys
    if len(sys.argv) == 3 and sys.argv[1] == "--write":
        write_doc_drawings(sys.argv[2])
    else:
        unittest.main()
