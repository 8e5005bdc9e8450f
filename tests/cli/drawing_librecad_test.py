"""ratolin-calc's DXF drawings read by LibreCAD (librecad dxf2pdf, headless)
and its page rasterised by pdftoppm (poppler-utils): the outline inked where
ezdxf and shapely (drawing_test's readers) find it. Skips without them
(scripts/bootstrap.sh test installs them).

Run by ctest with RATOLIN_CALC set to the program; uses /usr/bin/python3 for
Debian's modules."""

import concurrent.futures
import math
import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from drawing_test import CURVES, GEARS, PAIRS, RACKS, Polygon, drawn, ezdxf, numbers, outlines

try:
    from shapely.geometry import LineString
except ImportError:
    LineString = None

LIBRECAD = shutil.which("librecad")
PDFTOPPM = shutil.which("pdftoppm")

# A gear, a helical gear, a pair and a pinion in its rack, each in every form.
CASES = [
    ("gear", GEARS[0][0]),
    ("helical", GEARS[13][0]),
    ("pair", PAIRS[1][0]),
    ("rack", RACKS[3][0]),
]

DPI = 300
PAGE = (210.0, 297.0)  # LibreCAD's console printer always takes A4, portrait
BLACK = b"\x00\x00\x00"  # the outline's layer (colour 7 on white paper)
RED = b"\xff\x00\x00"  # the centre marks' layer (colour 1)
TIMEOUT = 30  # a file it cannot read leaves LibreCAD waiting, never exiting


def librecad_env(home):
    """LibreCAD with a home, config and runtime of its own, off any display
    and session bus, so nothing of the machine's is read or written."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER")}
    for var, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                     ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "run")):
        env[var] = os.path.join(home, sub)
        os.makedirs(env[var], mode=0o700, exist_ok=True)
    env.update(QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    return env


def run_bounded(argv, env, cwd):
    """Runs a reader in its own process group, killed whole when it overstays."""
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, start_new_session=True)
    try:
        out, _ = proc.communicate(timeout=TIMEOUT)
        return proc.returncode, out.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return None, "no exit within %d s" % TIMEOUT
    finally:
        if proc.returncode is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def printed(dxf, scale):
    """LibreCAD's PDF of a DXF, rasterised without smoothing: (width, height, rgb)."""
    folder = os.path.dirname(dxf)
    rc, log = run_bounded([LIBRECAD, "dxf2pdf", "-s", repr(scale), "-c", "-t", folder, dxf],
                          librecad_env(os.path.join(folder, "librecad")), folder)
    pdf = dxf[:-4] + ".pdf"
    assert rc == 0 and os.path.exists(pdf), "LibreCAD did not print %s (%s): %s" % (dxf, rc, log)
    with open(pdf, "rb") as f:
        assert f.read(5) == b"%PDF-", pdf
    rc, log = run_bounded([PDFTOPPM, "-r", str(DPI), "-aa", "no", "-aaVector", "no", "-singlefile", pdf,
                           dxf[:-4]], None, folder)
    assert rc == 0, log
    with open(dxf[:-4] + ".ppm", "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    assert magic == b"P6" and depth == b"255"
    return int(width), int(height), pixels


def clusters(points, gap=20):
    """Points grouped where they lie more than gap pixels apart in x."""
    groups = []
    for p in sorted(points):
        if groups and p[0] - groups[-1][-1][0] <= gap:
            groups[-1].append(p)
        else:
            groups.append([p])
    return groups


class Page:
    """A printed page and where the drawing's millimetres fall on it."""

    def __init__(self, width, height, pixels, scale):
        self.width, self.height, self.pixels = width, height, pixels
        self.k = scale * DPI / 25.4  # pixels a drawing's millimetre
        red, i = [], pixels.find(RED)
        while i >= 0:
            if i % 3 == 0:  # a match may straddle two pixels
                red.append((i // 3 % width, i // 3 // width))
            i = pixels.find(RED, i + 1)
        # Each centre mark a symmetric cross: the middle of its pixels' box is the centre.
        self.centres = [((min(x for x, _ in g) + max(x for x, _ in g)) / 2,
                         (min(y for _, y in g) + max(y for _, y in g)) / 2) for g in clusters(red)]

    def at(self, x, y):
        """The pixel under a point of the drawing (the first gear's centre at the origin)."""
        cx, cy = self.centres[0]
        return int(round(cx + x * self.k)), int(round(cy - y * self.k))

    def black(self, x, y):
        # A thin slanted line's pixels touch only at their corners: a path
        # could slip between them, but not past a pixel's neighbours.
        px, py = self.at(x, y)
        for qy in (py - 1, py, py + 1):
            for qx in (px - 1, px, px + 1):
                i = 3 * (qy * self.width + qx)
                if self.pixels[i:i + 3] == BLACK:
                    return True
        return False

    def crossings(self, path):
        """Where inked runs cross a path (a list of points in mm), as lengths along it."""
        step, gap = 0.25 / self.k, 2 / self.k
        inked, length = [], 0.0
        for a, b in zip(path, path[1:]):
            seg = math.dist(a, b)
            n = max(1, int(seg / step))
            inked += [length + t * seg for t in (i / n for i in range(n))
                      if self.black(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))]
            length += seg
        # A stroke a pixel wide, crossed slantwise, may show a gap of a pixel:
        # one crossing still, the flanks lie millimetres apart.
        runs = []
        for s in inked:
            if runs and s - runs[-1][1] <= gap:
                runs[-1][1] = s
            else:
                runs.append([s, s])
        if len(runs) > 1 and math.dist(path[0], path[-1]) < 1e-9 and runs[0][0] + length - runs[-1][1] <= gap:
            last = runs.pop()
            runs[0][0] = last[0] - length  # the run through a closed path's start is one
        return sorted((a + b) / 2 % length for a, b in runs)


def arc(cx, cy, r, a0, a1, n=2000):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def sample_paths(kind, g, polygons):
    """Paths crossing the teeth where no other gear's flanks come near: rings
    round a lone gear; round each gear of a pair on its side away from the
    mate; round the pinion above its rack, and along the rack either side of
    it. A gear's between its reference and tip circles and low, near the root
    where the fillets are; the rack's either side of its pitch line."""
    def levels(d, da, df):
        return (d / 2 + 0.45 * (da - d) / 2, df / 2 + 0.3 * (d - df) / 2)
    if kind in ("gear", "helical"):
        return [arc(0, 0, r, 0, 360) for r in levels(g["D"], g["Da"], g["Df"])]
    if kind == "pair":
        aw = g["aw"]
        return ([arc(0, 0, r, 100, 260) for r in levels(g["D"], g["Da1"], g["Df"])] +
                [arc(aw, 0, r, -80, 80) for r in levels(g["D"] * g["z2"] / g["z"], g["Da2"], g["Df2"])])
    left, right = polygons[1].bounds[0] + 1, polygons[1].bounds[2] - 1
    ra = g["Da"] / 2
    return ([arc(0, 0, r, 20, 160) for r in levels(g["D"], g["Da"], g["Df"])] +
            [segment for y in (-g["rack_a"] + 0.45 * g["m"], -g["rack_a"] - 0.6 * g["m"])
             for segment in ([(left, y), (-ra - 1, y)], [(ra + 1, y), (right, y)])])


def expected_crossings(path, polygons):
    """Where the outlines ezdxf reads cross a path, as lengths along it."""
    line = LineString(path)
    found = []
    for poly in polygons:
        hit = line.intersection(poly.exterior)
        found += [line.project(p) for p in getattr(hit, "geoms", [hit]) if not p.is_empty]
    return sorted(found)


@unittest.skipIf(LIBRECAD is None, "librecad is not installed")
@unittest.skipIf(PDFTOPPM is None, "poppler-utils (pdftoppm) is not installed")
@unittest.skipIf(ezdxf is None or Polygon is None, "python3-ezdxf or python3-shapely is not installed")
class LibreCadPrints(unittest.TestCase):
    def test_every_form_printed_with_its_teeth_in_place(self):
        with tempfile.TemporaryDirectory() as tmp:
            jobs = []
            for kind, inputs in CASES:
                for curves in CURVES:
                    folder = os.path.join(tmp, "%s-%s" % (kind, curves))
                    os.mkdir(folder)
                    dxf = os.path.join(folder, "drawing.dxf")
                    with open(dxf, "wb") as f:
                        f.write(drawn("dxf", *inputs, curves=curves))
                    doc = ezdxf.readfile(dxf)
                    lo, hi = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
                    # 1:1 where the drawing fits the page with a margin, smaller where not.
                    scale = min(1.0, (PAGE[0] - 20) / (hi[0] - lo[0]), (PAGE[1] - 20) / (hi[1] - lo[1]))
                    polygons = [Polygon(o) for o in outlines(doc.modelspace(), 1e-4)]
                    jobs.append((kind, inputs, curves, dxf, scale, polygons))
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                pages = list(pool.map(lambda job: printed(job[3], job[4]), jobs))
            for (kind, inputs, curves, _, scale, polygons), printout in zip(jobs, pages):
                with self.subTest(kind=kind, curves=curves):
                    self.check_page(kind, numbers(*inputs), Page(*printout, scale), polygons)

    def check_page(self, kind, g, page, polygons):
        self.assertEqual(len(page.centres), 2 if kind == "pair" else 1, "centre marks")
        if kind == "pair":
            # The mate's centre the working centre distance away: the page's scale.
            (x1, y1), (x2, y2) = page.centres
            self.assertAlmostEqual((x2 - x1) / page.k, g["aw"], delta=2 / page.k)
            self.assertAlmostEqual(y2, y1, delta=1)
        tolerance = 2.5 / page.k  # a pixel's rounding either side, and the pen
        for path in sample_paths(kind, g, polygons):
            want, got = expected_crossings(path, polygons), page.crossings(path)
            if path[0] != path[-1]:
                # An open path's ends left out: a flank just beyond one may
                # be inked within its pixels.
                length = LineString(path).length
                want, got = ([c for c in found if 4 / page.k < c < length - 4 / page.k] for found in (want, got))
            self.assertEqual(len(got), len(want), "flanks crossed on the page and in the DXF")
            worst = max((abs(a - b) for a, b in zip(got, want)), default=0)
            self.assertLessEqual(worst, tolerance, "a flank off its place by %.3f mm" % worst)
            if kind in ("gear", "helical"):
                self.assertEqual(len(got), 2 * g["z"], "each tooth's two flanks")
        if kind in ("gear", "helical"):
            # Nothing of the outline inside the root circle nor beyond the tip.
            for r in (0.7 * g["Df"] / 2, g["Da"] / 2 + 0.5 * g["m"]):
                self.assertEqual(page.crossings(arc(0, 0, r, 0, 360)), [], "ink at r = %g" % r)


if __name__ == "__main__":
    unittest.main()
