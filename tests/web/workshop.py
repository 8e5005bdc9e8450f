"""The workshop page (dilna/) in headless Chromium, written down for the
browser test (workshop_test.cpp). Each session compares what the page shows
with ratolin-calc's json for the same inputs, the arguments built here from
what was typed, independently of the page.

    workshop.py PAGE_DIR OUT_DIR RATOLIN_CALC sizes|same|offline|update|files|machine|future [--screenshots DIR]

sizes: at 412x915 (ratio 2.625), 360x640 (3) and 768x1024 (2) a whole
  calculation by touch only (taps and the phone's keyboard), the pair turned
  and pinched; at 1920x1080 the same by the keyboard alone, and the wheel.
  At each: the smallest text and tap target seen in every state, any
  horizontal scrolling, every field labelled and every result named in
  Chromium's accessibility tree. Writes sizes.txt, a line a size.
same: 1000 random requests typed into the page's fields (its own code from
  the fields to what it shows), each held to ratolin-calc -f json. Writes
  same.txt.
offline: the page loaded once, the server stopped, reloaded and computing;
  the links to and from the program's page; opened as a file. Writes
  offline.txt.
update: a new build put on the server while the page is open: kept in the
  background, the open page and its reload left on their copy, the next
  opening on the new one. Writes update.txt.
files: the SVG, DXF, report and csv downloaded and the results copied, each
  against ratolin-calc's output. Writes files.txt.
machine: "U stroje" for a plain and a differential indexing, as read and
  against ratolin-calc --machine. Writes machine.txt.
future: the arguments and columns ratolin-calc does not have yet, as the
  page would pass and show them; the light and the dark look. Writes
  future.txt.
english: the page with ?lang=en: a pair, a refusal and the allowances, no
  Czech word or letter anywhere on it (the words of the Czech texts, the
  page's and the catalogue's, that no English one has), the reasons and the
  files ratolin-calc's in an English locale, the links to the other
  language and to the program's page in this one. Writes english.txt.
--screenshots DIR: the page on a phone and on a desk as the README shows it
  (with english: on a desk in English).
Exit status 0 when the sessions ran; what they found is in the files.
"""

import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402


class Failed(Exception):
    pass


# name, CSS pixels, device pixel ratio, touch
SIZES = [
    ("phone-412x915", 412, 915, 2.625, True),
    ("phone-360x640", 360, 640, 3.0, True),
    ("tablet-768x1024", 768, 1024, 2.0, True),
    ("desk-1920x1080", 1920, 1080, 1.0, False),
]

# The variants by their names in the order they are entered (ratolin-calc's help).
VARIANTS = {"1": ("z", "m"), "2": ("m", "D"), "3": ("m", "Da"), "4": ("m", "Df"), "5": ("z", "D"),
            "6": ("z", "Da"), "7": ("z", "Df"), "Wk": ("z", "Wk", "k"), "M": ("z", "M", "dp")}
NOT_COLUMNS = {"series", "inputs", "findings", "m_below", "m_above", "bz", "bm", "bv", "bp"}


def shown(v):
    """A value as ratolin-calc's text shows it: four decimals, trailing zeros dropped, never -0."""
    t = "%.4f" % v
    if t.startswith("-") and set(t[1:]) <= set("0."):
        t = t[1:]
    return t.rstrip("0").rstrip(".")


def native(calc, request):
    """ratolin-calc -f json for the request, the arguments made here: (code, record or None, said)."""
    names = VARIANTS[request["variant"]]
    values = request["values"]
    args = [calc, "-s", request["series"]] + ["%s=%s" % (n, values[n].strip()) for n in names]
    if values.get("x", "").strip():
        args.append("x=" + values["x"].strip())
    if request.get("mate"):
        args.append("z2=" + values["z2"].strip())
        if values.get("x2", "").strip():
            args.append("x2=" + values["x2"].strip())
    if "dp" not in names and values.get("dp", "").strip():
        args.append("dp=" + values["dp"].strip())
    args.append("--machine")  # the page shows what the machinist needs
    p = subprocess.run(args + ["-f", "json"], capture_output=True, env={**os.environ, "LC_ALL": "C.UTF-8"})
    said = p.stderr.decode("utf-8")
    if said.startswith("ratolin-calc: "):
        said = said[len("ratolin-calc: "):].rstrip("\n")
    return p.returncode, (json.loads(p.stdout)[0] if p.returncode != 2 else None), said


# What the page shows: every result row, the lit indicators and their
# reasons, the problem it says, whether the results hold.
READ = """(() => {
  const rows = [...document.querySelectorAll('#results .result')].map((r) => ({
    group: r.dataset.group, key: r.dataset.key, value: r.dataset.value,
    text: r.querySelector('output').textContent, why: (r.querySelector('.why') || {}).textContent || '' }));
  const lit = [...document.querySelectorAll('#results .indicator')].map((i) => ({
    name: i.dataset.indicator, reasons: [...i.querySelectorAll('.finding')].map((f) => f.textContent) }));
  const said = [...document.querySelectorAll('#problem, #inputs .message')].map((p) => p.textContent).filter((t) => t);
  return { rows, lit, said, stale: document.getElementById('results').classList.contains('stale') };
})()"""


def compare(seen, code, record, said):
    """Where what the page shows differs from ratolin-calc's answer; '' when nowhere."""
    if code == 2:
        if not seen["stale"]:
            return "results shown for a refused request"
        return "" if said in seen["said"] else "says %r, not %r" % (seen["said"], said)
    if seen["stale"] or seen["said"]:
        return "refused (%r) what ratolin-calc computes" % seen["said"]
    # "<key>_why" is said in its column's row.
    keys = [k for k in record if k not in NOT_COLUMNS and not (k.endswith("_why") and k[:-4] in record)]
    rows = {}
    for r in seen["rows"]:
        rows.setdefault(r["key"], []).append(r)
    if set(rows) != set(keys):
        return "keys %s, not %s" % (sorted(rows), sorted(keys))
    for k in keys:
        v = record[k]
        for r in rows[k]:
            if r["why"] != (record.get(k + "_why") or ""):
                return "%s: says why %r, not %r" % (k, r["why"], record.get(k + "_why"))
            if v is None:
                if r["value"] != "" or r["text"] != "—":
                    return "%s: %r for none" % (k, r["text"])
                continue
            if isinstance(v, bool):
                if (r["value"], r["text"]) != (str(v).lower(), "ano" if v else "ne"):
                    return "%s: %r for %r" % (k, r["text"], v)
                continue
            if isinstance(v, str):
                if r["text"] != v:
                    return "%s: %r, not %r" % (k, r["text"], v)
                continue
            if float(r["value"]) != v:
                return "%s: %s, not %r" % (k, r["value"], v)
            if r["text"].split(" ")[0] != shown(v):
                return "%s: shown %r, not %s" % (k, r["text"], shown(v))
    lit = [i for i in ("bz", "bm", "bv", "bp") if record[i]]
    if [i["name"] for i in seen["lit"]] != lit:
        return "lit %s, not %s" % ([i["name"] for i in seen["lit"]], lit)
    for i in seen["lit"]:
        reasons = [f["text"] for f in record["findings"] if f["indicator"] == i["name"]]
        if i["name"] == "bm" and (record["m_below"] is not None or record["m_above"] is not None):
            reasons.append("Nejbližší moduly řady %s: %s a %s." % (
                record["series"], "(menší není)" if record["m_below"] is None else shown(record["m_below"]),
                "(větší není)" if record["m_above"] is None else shown(record["m_above"])))
        if i["reasons"] != reasons:
            return "%s says %r, not %r" % (i["name"], i["reasons"], reasons)
    return ""


# The smallest text and tap target on the page as it is, and its scrolling across.
MEASURE = """(() => {
  const shown = (e) => { const r = e.getBoundingClientRect(), s = getComputedStyle(e);
    return r.width > 0 && r.height > 0 && s.visibility !== 'hidden' && !e.closest('[hidden]'); };
  let font = [1e9, ''];
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n; (n = walk.nextNode());) {
    if (!n.textContent.trim() || !shown(n.parentElement)) continue;
    const f = parseFloat(getComputedStyle(n.parentElement).fontSize);
    if (f < font[0]) font = [f, n.textContent.trim().slice(0, 30)];
  }
  for (const i of document.querySelectorAll('input[type=text]')) {
    const f = parseFloat(getComputedStyle(i).fontSize);
    if (shown(i) && f < font[0]) font = [f, '#' + i.id];
  }
  let target = [1e9, ''];
  for (const e of document.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')) {
    if (!shown(e)) continue;
    const r = e.getBoundingClientRect(), side = Math.min(r.width, r.height);
    if (side < target[0]) target = [side, (e.id || e.textContent.trim() || e.outerHTML).slice(0, 30)];
  }
  const d = document.documentElement;
  return { font, target, across: d.scrollWidth - d.clientWidth };
})()"""

# Every form control and every result: its name in the accessibility tree.
A11Y_TARGETS = "#inputs input, #page button, #results output, #picture, a[href]"


class Page:
    def __init__(self, browser, server):
        self.b = browser
        self.server = server
        self.worst = {"font": [1e9, ""], "target": [1e9, ""], "across": 0}

    def open(self, path="dilna/"):
        self.b.navigate(self.server.url + path)
        if not self.b.wait_for("window.ratolinWorkshop && window.ratolinWorkshop.ready", 20):
            raise Failed("the page did not start: %s" % self.b.evaluate("document.getElementById('status').textContent"))

    def measure(self):
        m = self.b.evaluate(MEASURE)
        for k in ("font", "target"):
            if m[k][0] < self.worst[k][0]:
                self.worst[k] = m[k]
        self.worst["across"] = max(self.worst["across"], m["across"])

    def centre(self, selector):
        r = self.b.evaluate("(() => { const e = document.querySelector(%s); if (!e) return null;"
                            " e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect();"
                            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % json.dumps(selector))
        if not r:
            raise Failed("nothing on the page is %s" % selector)
        return r

    def tap(self, selector):
        x, y = self.centre(selector)
        self.b.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.b.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.settle()

    def settle(self):
        self.b.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))")

    def focused(self):
        return self.b.evaluate("(() => { const e = document.activeElement; return e ? (e.id || e.name || e.textContent"
                               ".trim().slice(0, 20)) + (e.value !== undefined && e.type === 'radio' ? '=' + e.value : '') : ''; })()")

    def phone_type(self, selector, text):
        """Tapped, emptied with the keyboard's backspace, typed on the phone's number keyboard."""
        self.tap(selector)
        if not self.b.evaluate("document.activeElement === document.querySelector(%s)" % json.dumps(selector)):
            raise Failed("a tap on %s does not bring up its keyboard" % selector)
        if self.b.evaluate("document.activeElement.inputMode") != "decimal":
            raise Failed("%s does not ask for the number keyboard" % selector)
        self.b.evaluate("document.activeElement.setSelectionRange(1e6, 1e6)")
        for _ in range(len(self.b.evaluate("document.activeElement.value"))):
            cdp.press(self.b, "Backspace")
        self.b.call("Input.insertText", {"text": text})
        self.settle()

    def read(self):
        return self.b.evaluate(READ)

    def view_width(self):
        return float(self.b.evaluate("document.getElementById('picture').getAttribute('viewBox').split(' ')[2]"))

    def turn_of_first_gear(self):
        return self.b.evaluate("document.querySelector('#picture .gear').getAttribute('transform')")

    def pinch(self, spread_from, spread_to):
        x, y = self.centre("#picture")
        points = lambda d: [{"x": x - d, "y": y, "id": 0}, {"x": x + d, "y": y, "id": 1}]
        self.b.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": points(spread_from)})
        for i in range(1, 9):
            self.b.call("Input.dispatchTouchEvent",
                        {"type": "touchMove", "touchPoints": points(spread_from + (spread_to - spread_from) * i / 8)})
        self.b.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.settle()

    def names(self):
        """The controls and results without a name in the accessibility tree, and those whose name lacks their text."""
        self.b.call("DOM.enable")
        self.b.call("Accessibility.enable")
        root = self.b.call("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        ids = self.b.call("DOM.querySelectorAll", {"nodeId": root, "selector": A11Y_TARGETS})["nodeIds"]
        unnamed = []
        for node in ids:
            desc = self.b.call("DOM.describeNode", {"nodeId": node})["node"]
            ax = self.b.call("Accessibility.getPartialAXTree", {"nodeId": node, "fetchRelatives": False})["nodes"]
            name = next((n.get("name", {}).get("value", "") for n in ax if not n.get("ignored")), None)
            attrs = dict(zip(desc.get("attributes", [])[0::2], desc.get("attributes", [])[1::2]))
            what = attrs.get("id") or desc["nodeName"]
            if name is None:
                hidden = self.b.evaluate("(() => { const e = document.getElementById(%s); return !e || !!e.closest('[hidden]'); })()"
                                         % json.dumps(attrs.get("id", "")))
                if not hidden:
                    unnamed.append(what + " (ignored)")
                continue
            if not name.strip():
                unnamed.append(what)
            elif desc["nodeName"] == "OUTPUT":
                # A result is named by its caption and its value.
                text = self.b.evaluate("document.getElementById(%s).textContent" % json.dumps(attrs["id"]))
                caption = self.b.evaluate("document.getElementById(%s).parentElement.previousElementSibling.textContent"
                                          % json.dumps(attrs["id"]))
                if text not in name or caption.split(" ")[0] not in name:
                    unnamed.append("%s (%r)" % (what, name))
        labelless = self.b.evaluate("[...document.querySelectorAll('#inputs input')].filter((i) => !i.labels.length"
                                    " && !i.getAttribute('aria-label')).map((i) => i.id || i.name)")
        return unnamed, labelless


def by_touch(p, name):
    """Series B, "Da, z": z = 20, Da = 44,11; a mate of 40 teeth and x = 0.3; turned and pinched."""
    b = p.b
    p.measure()
    p.tap('#series input[value="B"]')
    p.tap('#variant input[value="6"]')
    p.measure()
    p.phone_type("#f-z", "20")
    p.phone_type("#f-Da", "44,11")
    p.measure()
    p.tap("#mate-on")
    p.measure()  # the mate asked for, its teeth not typed: said so
    p.phone_type("#f-z2", "40")
    p.phone_type("#f-x", "0.3")
    p.measure()
    request = {"series": "B", "variant": "6", "values": {"z": "20", "Da": "44,11", "x": "0.3", "z2": "40"}, "mate": True}
    before = p.turn_of_first_gear()
    p.tap("#picture-keys button[aria-pressed]")
    time.sleep(0.3)
    turned = p.turn_of_first_gear() != before
    p.tap("#picture-keys button[aria-pressed]")
    whole = p.view_width()
    p.pinch(20, 120)
    pinched = p.view_width() < whole / 3
    p.measure()
    return request, "turned" if turned else "not turned", "pinched" if pinched else "not pinched"


def by_keyboard(p, name):
    """The same by the keyboard alone: Tab to each control, arrows in a group, typed digits, Space and Enter."""
    b = p.b
    seen = []

    def tab_to(target, most=80):
        for _ in range(most):
            cdp.press(b, "Tab")
            now = p.focused()
            seen.append(now)
            if now == target:
                return
        raise Failed("Tab never reaches %s (%s)" % (target, seen[-10:]))

    def type_over(text):
        b.key("a", code="KeyA", vk=65, modifiers=2)  # Ctrl+A: the field's text selected
        b.type(text)
        p.settle()

    b.evaluate("document.activeElement.blur()")
    tab_to("series=A")
    b.key("ArrowRight", code="ArrowRight", vk=39)  # B
    tab_to("variant=1")
    for _ in range(5):
        b.key("ArrowRight", code="ArrowRight", vk=39)  # to "Da, z"
    p.settle()
    if p.focused() != "variant=6":
        raise Failed("the arrows do not move to Da, z: %s" % p.focused())
    tab_to("f-z")
    type_over("20")
    tab_to("f-Da")
    type_over("44,11")
    tab_to("f-x")
    type_over("0.3")
    tab_to("mate-on")
    b.key(" ", code="Space", vk=32, text=" ")
    tab_to("f-z2")
    type_over("40")
    p.measure()
    request = {"series": "B", "variant": "6", "values": {"z": "20", "Da": "44,11", "x": "0.3", "z2": "40"}, "mate": True}
    # The drawing by its keys, then the wheel.
    tab_to("picture")
    whole = p.view_width()
    b.key("+", code="Equal", vk=187, text="+")
    p.settle()
    keys = p.view_width() < whole
    b.key("0", code="Digit0", vk=48, text="0")
    x, y = p.centre("#picture")
    b.call("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": -600})
    p.settle()
    wheel = p.view_width() < whole / 2
    # A download by Enter on its key.
    tab_to("Výkres SVG")
    cdp.press(b, "Enter")
    done = b.wait_event("Browser.downloadProgress", lambda e: e.get("state") == "completed", 20)
    with open(done["filePath"], "rb") as f:
        svg = f.read()
    # Every control is reached by Tab.
    controls = b.evaluate("[...document.querySelectorAll('#page button, #page input[type=text], #page input[type=checkbox],"
                          " #picture, header a, footer a')].filter((e) => e.offsetParent !== null || e.id === 'picture')"
                          ".map((e) => e.id || e.name || e.textContent.trim().slice(0, 20))")
    b.evaluate("document.activeElement.blur()")
    seen.clear()
    for _ in range(len(controls) + 12):
        cdp.press(b, "Tab")
        seen.append(p.focused())
    missed = [c for c in controls if c not in seen]
    return request, svg, "keys zoom" if keys else "keys do not zoom", "wheel zooms" if wheel else "wheel does not", missed


def sizes(page_dir, out, calc, shots):
    server = cdp.PageServer(page_dir)
    lines = []
    try:
        for name, w, h, ratio, touch in SIZES:
            browser = cdp.Browser(cdp.find_chromium())
            try:
                browser.open_page("about:blank")
                browser.call("Emulation.setDeviceMetricsOverride",
                             {"width": w, "height": h, "deviceScaleFactor": ratio, "mobile": touch})
                if touch:
                    browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
                p = Page(browser, server)
                p.open()
                if touch:
                    request, turned, pinched = by_touch(p, name)
                    how = "taps: %s, %s" % (turned, pinched)
                else:
                    request, svg, keys, wheel, missed = by_keyboard(p, name)
                    code = subprocess.run([calc, "-s", "B", "z=20", "Da=44,11", "x=0.3", "z2=40", "-f", "svg"],
                                          capture_output=True, env={**os.environ, "SOURCE_DATE_EPOCH": ""})
                    download = "download the same" if svg.split(b"Datum:")[0] == code.stdout.split(b"Datum:")[0] \
                        else "download differs"
                    how = "keyboard: %s, %s, %s, Tab misses %s" % (keys, wheel, download, missed)
                code, record, said = native(calc, request)
                differs = compare(p.read(), code, record, said)
                unnamed, labelless = p.names()
                if shots and name in ("phone-412x915", "desk-1920x1080"):
                    browser.evaluate("document.activeElement && document.activeElement.blur();"
                                     " document.querySelector('#picture-keys button:last-child').click(); scrollTo(0, 0)")
                    time.sleep(0.4)
                    with open(os.path.join(shots, ("workshop-phone.png" if touch else "workshop-desk.png")), "wb") as f:
                        f.write(browser.screenshot())
                wf, wt = p.worst["font"], p.worst["target"]
                lines.append("%s %s; %s; text >= 16 px %s; targets >= 44 px %s; across %d px; unnamed %s; unlabelled %s\n" % (
                    name, how, differs or "as ratolin-calc",
                    "yes" if wf[0] >= 16 else "no: %g %r" % tuple(wf), "yes" if wt[0] >= 44 else "no: %g %r" % tuple(wt),
                    p.worst["across"], unnamed, labelless))
                print(lines[-1], end="")
            finally:
                browser.close()
        with open(os.path.join(out, "sizes.txt"), "w") as f:
            f.writelines(lines)
    finally:
        server.close()


def random_request(rng, catalogue):
    series = rng.choice(["A", "A", "B", "own"])
    variant = rng.choice(["1", "2", "3", "4", "5", "6", "7"] * 6 + ["Wk", "M"])
    values = {}
    table = next(s["values"] for s in catalogue["series"] if s["key"] == series) or [rng.choice([0.3, 1, 1.5, 2.75, 6, 12.5])]
    m = rng.choice(table) if rng.random() < 0.9 else round(rng.uniform(0.05, 30), rng.randint(0, 4))
    z = rng.randint(1, 250) if rng.random() < 0.95 else rng.choice([0, 12.5, 1001])
    comma = lambda v: str(v).replace(".", ",") if rng.random() < 0.2 else str(v)
    decimals = lambda v: comma(round(v, rng.randint(0, 4)))
    values["z"], values["m"] = str(z), comma(m)
    values["D"] = decimals(m * z * rng.uniform(0.98, 1.02))
    values["Da"] = decimals(m * (z + 2) * rng.uniform(0.98, 1.02))
    values["Df"] = decimals(m * (z - 2.5) * rng.uniform(0.98, 1.02))
    if rng.random() < 0.5:
        values["x"] = decimals(rng.uniform(-1, 2) if rng.random() < 0.95 else 2.5)
    # A mate needs z entered: asked for now and then where it is not, as a user might.
    mate = rng.random() < 0.4 and ("z" in VARIANTS[variant] or rng.random() < 0.15)
    if mate:
        values["z2"] = str(rng.randint(1, 200))
        if rng.random() < 0.5:
            values["x2"] = decimals(rng.uniform(-1, 2))
    k = max(1, min(int(z) - 1 if isinstance(z, int) and z > 1 else 1, round(z / 9 + 0.5) if isinstance(z, int) else 2))
    inv = math.tan(math.radians(20)) - math.radians(20)
    values["k"] = str(k)
    values["Wk"] = decimals(m * math.cos(math.radians(20)) * (math.pi * (k - 0.5) + z * inv) * rng.uniform(0.99, 1.01))
    dp = 1.728 * m
    values["dp"] = decimals(dp)
    values["M"] = decimals((m * z + 3.4 * m) * rng.uniform(0.98, 1.02))
    if variant != "M" and rng.random() < 0.8:
        del values["dp"]
    return {"series": series, "variant": variant, "values": values, "mate": mate}


# Typed into the fields as they are and handed to the page at once, as a
# change of the variant hands them: the page's own code from there.
TYPE_ALL = """(async (requests) => {
  const form = document.getElementById('inputs');
  const seen = [];
  for (const r of requests) {
    [...form.elements.series].find((x) => x.value === r.series).checked = true;
    [...form.elements.variant].find((x) => x.value === r.variant).checked = true;
    document.getElementById('mate-on').checked = r.mate;
    for (const i of form.querySelectorAll('input[type=text]')) i.value = r.values[i.name] ?? '';
    [...form.elements.variant].find((x) => x.checked).dispatchEvent(new Event('change', { bubbles: true }));
    seen.push(READ);
  }
  return seen;
})"""


def same(page_dir, out, calc):
    server = cdp.PageServer(page_dir)
    browser = cdp.Browser(cdp.find_chromium())
    try:
        browser.open_page("about:blank")
        p = Page(browser, server)
        p.open()
        catalogue = browser.evaluate("window.ratolinWorkshop.page.catalogue")
        rng = random.Random(35)
        requests = [random_request(rng, catalogue) for _ in range(1000)]
        seen = []
        for at in range(0, len(requests), 100):
            seen += browser.evaluate("(%s)(%s)" % (TYPE_ALL.replace("READ", READ), json.dumps(requests[at:at + 100])),
                                     timeout=120)
        counts = {"computed": 0, "meaningless": 0, "refused": 0}
        faults = []
        for r, s in zip(requests, seen):
            code, record, said = native(calc, r)
            counts[["computed", "meaningless", "refused"][code]] += 1
            differs = compare(s, code, record, said)
            if differs:
                faults.append("%s: %s" % (json.dumps(r), differs))
        with open(os.path.join(out, "same.txt"), "w") as f:
            f.write("%d requests: %d as ratolin-calc (%d computed, %d meaningless, %d refused)\n" % (
                len(requests), len(requests) - len(faults), counts["computed"], counts["meaningless"], counts["refused"]))
            f.writelines(line + "\n" for line in faults[:20])
    finally:
        browser.close()
        server.close()


def offline(page_dir, out, calc):
    server = cdp.PageServer(page_dir)
    browser = cdp.Browser(cdp.find_chromium())
    lines = []
    try:
        browser.open_page("about:blank")
        p = Page(browser, server)
        p.open()
        kept = browser.evaluate("Promise.race([navigator.serviceWorker.ready.then(() => new Promise((r) => {"
                                " const on = () => navigator.serviceWorker.controller ? r(true) : setTimeout(on, 50); on(); })),"
                                " new Promise((r) => setTimeout(() => r(false), 10000))])")
        lines.append("kept: %s\n" % ("yes" if kept else "no"))
        # Installable as the program's page is.
        errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
        lines.append("installable: %s\n" % ([e.get("errorId") for e in errors] or "yes"))
        # Linked both ways with the program's page.
        there = browser.evaluate("document.getElementById('canvas-link').href")
        server.close()
        p.open()
        request = {"series": "A", "variant": "1", "values": {"z": "33", "m": "2.5"}, "mate": False}
        browser.evaluate("(() => { const f = (n, v) => { const i = document.getElementById('f-' + n); i.value = v;"
                         " i.dispatchEvent(new Event('input', { bubbles: true })); }; f('z', '33'); f('m', '2.5'); })()")
        code, record, said = native(calc, request)
        differs = compare(p.read(), code, record, said)
        lines.append("server stopped, reloaded: %s\n" % (differs or "computes as ratolin-calc"))
        lines.append("links to the program: %s\n" % ("yes" if there == server.url else there))
        with open(os.path.join(page_dir, "index.html"), encoding="utf-8") as f:
            back = 'href="dilna/"' in f.read()
        lines.append("the program links here: %s\n" % ("yes" if back else "no"))
        # Opened as a file, where no module may run: the line the page shows before its script.
        browser.navigate("file://" + os.path.abspath(os.path.join(page_dir, "dilna", "index.html")))
        time.sleep(0.5)
        lines.append("opened as a file: %s\n" % browser.evaluate("document.getElementById('status').textContent"))
        with open(os.path.join(out, "offline.txt"), "w") as f:
            f.writelines(lines)
    finally:
        browser.close()
        server.close()


def typed(browser, values):
    """Each value typed into its field, as the phone's keyboard would."""
    for name, text in values.items():
        browser.evaluate("(() => { const i = document.getElementById('f-%s'); i.value = %s;"
                         " i.dispatchEvent(new Event('input', { bubbles: true })); })()" % (name, json.dumps(text)))


# What "U stroje" shows, a line a row: caption, name and value as read.
AT_THE_MACHINE = """[...document.querySelectorAll('#group-machine .result')].map((r) =>
  r.querySelector('dt').textContent + ' = ' + r.querySelector('output').textContent).join('\\n')"""


def machine(page_dir, out, calc):
    """At the machine, for a gear of plain and one of differential indexing:
    the group as the machinist reads it, and every value ratolin-calc's."""
    server = cdp.PageServer(page_dir)
    browser = cdp.Browser(cdp.find_chromium())
    lines = []
    try:
        browser.open_page("about:blank")
        p = Page(browser, server)
        p.open()
        for z in ("52", "127"):
            typed(browser, {"z": z, "m": "2"})
            request = {"series": "A", "variant": "1", "values": {"z": z, "m": "2"}, "mate": False}
            code, record, said = native(calc, request)
            lines.append("z = %s: %s\n" % (z, compare(p.read(), code, record, said) or "as ratolin-calc"))
            lines.append(browser.evaluate(AT_THE_MACHINE) + "\n")
        with open(os.path.join(out, "machine.txt"), "w") as f:
            f.writelines(lines)
    finally:
        browser.close()
        server.close()


# The page's copy in a browser, a new build put on the server while it is
# open: what the open page, its reload and the next opening are served.
def update(page_dir, out, calc):
    with tempfile.TemporaryDirectory() as site:
        shutil.copytree(page_dir, site, dirs_exist_ok=True)
        server = cdp.PageServer(site)
        browser = cdp.Browser(cdp.find_chromium())
        subtitle = "document.getElementById('subtitle').textContent"
        lines = []
        try:
            browser.open_page("about:blank")
            p = Page(browser, server)
            p.open()
            if not browser.wait_for("navigator.serviceWorker.controller !== null", 10):
                raise Failed("the page was never kept")
            before = browser.evaluate(subtitle)
            browser.evaluate("navigator.serviceWorker.addEventListener('controllerchange', () => { window.taken = true; })")
            # The next build: another subtitle, and so another worker.
            texts = os.path.join(site, "dilna", "texts.js")
            with open(texts, encoding="utf-8") as f:
                text = f.read()
            with open(texts, "w", encoding="utf-8") as f:
                f.write(re.sub(r"subtitle: '[^']*'", "subtitle: 'Next build'", text, count=1))
            worker = os.path.join(site, "dilna", "sw.js")
            with open(worker, encoding="utf-8") as f:
                text = f.read()
            with open(worker, "w", encoding="utf-8") as f:
                f.write(re.sub(r"const kVersion = '[^']*'", "const kVersion = 'next'", text, count=1))
            browser.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())")
            kept = browser.wait_for("navigator.serviceWorker.getRegistration().then((r) =>"
                                    " r.waiting !== null || r.active.scriptURL && window.taken === true)", 20)
            state = browser.evaluate("navigator.serviceWorker.getRegistration().then((r) =>"
                                     " r.waiting ? 'waiting' : 'active')")
            lines.append("new build kept: %s, %s; the open page %s\n" % (
                "yes" if kept else "no", state,
                "taken over" if browser.evaluate("window.taken === true") else "left as it is"))
            served = browser.evaluate("fetch('texts.js').then((r) => r.text())")
            lines.append("its files: %s\n" % ("its own build" if "Next build" not in served else "the next build's"))
            lines.append("it says: %s\n" % browser.evaluate("document.getElementById('status').textContent"))
            p.open()
            lines.append("reloaded: %s\n" % ("the kept copy" if browser.evaluate(subtitle) == before else "the next build"))
            browser.call("Target.closeTarget", {"targetId": browser.target}, session=False)
            browser.open_page("about:blank")
            p.open()
            lines.append("opened again: %s\n" % (
                "the next build" if browser.wait_for(subtitle + " === 'Next build'", 10) else "the kept copy"))
            with open(os.path.join(out, "update.txt"), "w") as f:
                f.writelines(lines)
        finally:
            browser.close()
            server.close()


def undated(data):
    """A report's or drawing's text without its date and time, which two runs a second apart may differ in."""
    text = data.decode("utf-8") if isinstance(data, bytes) else data
    text = re.sub(r"Datum porizeni: [^\r\n]*", "<date>", text)
    return re.sub(r"Datum: [0-9.]+", "<date>", text)


def files(page_dir, out, calc):
    """Each file the page downloads, and the text it copies, against ratolin-calc's for the same inputs."""
    server = cdp.PageServer(page_dir)
    browser = cdp.Browser(cdp.find_chromium())
    lines = []
    try:
        browser.open_page("about:blank")
        browser.call("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"],
                                                  "origin": server.url.rstrip("/")}, session=False)
        p = Page(browser, server)
        p.open()
        for label, typed, args in (("z = 20, m = 2", {}, ["-s", "A", "z=20", "m=2"]),
                                   ("with x and a mate", {"x": "0.25", "z2": "37"},
                                    ["-s", "A", "z=20", "m=2", "x=0.25", "z2=37"])):
            if typed:
                browser.evaluate("document.getElementById('mate-on').click()")
                for name, text in typed.items():
                    browser.evaluate("(() => { const i = document.getElementById('f-%s'); i.value = %s;"
                                     " i.dispatchEvent(new Event('input', { bubbles: true })); })()" % (name, json.dumps(text)))
            seen = []
            for kind, fmt in (("svg", "svg"), ("dxf", "dxf"), ("report", "report"), ("csv", "csv")):
                browser.evaluate("document.querySelector('#action-keys [data-action=%s]').click()" % kind)
                begun = browser.wait_event("Browser.downloadWillBegin", timeout=20)
                done = browser.wait_event("Browser.downloadProgress",
                                          lambda e: e.get("guid") == begun["guid"] and e.get("state") == "completed", 20)
                with open(done["filePath"], "rb") as f:
                    got = f.read()
                # The csv has all the page shows, the machine's too; the report and the drawings the gear's.
                whole = args + ["--machine"] if kind == "csv" else args
                want = subprocess.run([calc] + whole + ["-f", fmt], capture_output=True,
                                      env={**os.environ, "LC_ALL": "C.UTF-8"})
                if want.returncode == 2 and kind == "report":  # the program's report has the thirteen alone
                    want = subprocess.run([calc] + args + ["--machine"], capture_output=True,
                                          env={**os.environ, "LC_ALL": "C.UTF-8"})
                seen.append("%s %s" % (begun["suggestedFilename"], "same" if undated(got) == undated(want.stdout) else "differs"))
            browser.evaluate("document.querySelector('#action-keys [data-action=copy]').click()")
            time.sleep(0.3)
            copied = browser.evaluate("navigator.clipboard.readText()")
            text = subprocess.run([calc] + args + ["--machine"], capture_output=True,
                                  env={**os.environ, "LC_ALL": "C.UTF-8"}).stdout
            seen.append("copied %s" % ("same" if copied == text.decode("utf-8") else "differs"))
            lines.append("%s: %s\n" % (label, ", ".join(seen)))
        with open(os.path.join(out, "files.txt"), "w") as f:
            f.writelines(lines)
    finally:
        browser.close()
        server.close()


# What the page makes of what ratolin-calc does not have yet: arguments it
# will take (the allowances, one the page has never heard of), a column of a
# part the page does not know and a key without a column.
FUTURE = """(async () => {
  const r = await import('./request.js');
  const page = window.ratolinWorkshop.page, c = page.catalogue;
  const later = { ...c, arguments: [...c.arguments, 'As_ne', 'As_ni', 'As2_ne', 'Aa_e', 'jt_min'] };
  const values = { z: '20', m: '2', As_ne: '-0,05', As_ni: '', As2_ne: '-0.04', Aa_e: '0.02', jt_min: '0.1' };
  const alone = r.argumentsOf({ series: 'A', variant: '1', values, mate: false }, later).args.join(' ');
  const paired = r.argumentsOf({ series: 'A', variant: '1', values: { ...values, z2: '40' }, mate: true }, later).args.join(' ');
  const now = r.argumentsOf({ series: 'A', variant: '1', values, mate: false }, c).args.join(' ');
  page.results.columns.set('cutter', { key: 'cutter', caption: 'Modulová fréza č.', unit: '1', part: 'machining' });
  page.results.columns.set('Wk_ne', { key: 'Wk_ne', caption: 'Horní mez Wk', unit: 'mm', part: 'tolerances' });
  const record = JSON.parse(page.engine.answer(['z=20', 'm=2', '-f', 'json']).out)[0];
  page.results.show({ ...record, cutter: 5, Wk_ne: 15.27, mystery: 0.5 }, { inputs: ['z', 'm'] });
  const where = (k) => [...document.querySelectorAll(`#results .result[data-key="${k}"]`)].map((e) =>
    e.closest('section').querySelector('h2').textContent + ': ' + e.querySelector('dt').textContent + ' = ' +
    e.querySelector('output').textContent);
  return [alone, paired, now, where('cutter'), where('Wk_ne'), where('mystery')];
})()"""


def future(page_dir, out, calc):
    server = cdp.PageServer(page_dir)
    browser = cdp.Browser(cdp.find_chromium())
    try:
        browser.open_page("about:blank")
        p = Page(browser, server)
        p.open()
        alone, paired, now, cutter, wk, mystery = browser.evaluate(FUTURE)
        themes = []
        for scheme in ("light", "dark"):
            browser.call("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
            themes.append(browser.evaluate("[getComputedStyle(document.body).backgroundColor,"
                                           " getComputedStyle(document.body).color].join(' on ')".replace(" on ", " text ")))
        with open(os.path.join(out, "future.txt"), "w") as f:
            f.write("taken later: %s\nwith the mate: %s\ntaken now: %s\n%s\n%s\n%s\nlight: %s\ndark: %s\n" % (
                alone, paired, now, cutter, wk, mystery, themes[0], themes[1]))
    finally:
        browser.close()
        server.close()


SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ENGLISH_ENV = {**{k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LANGUAGE", "RATOLIN_LANG")},
               "LANG": "en_US.UTF-8"}

# Every text of the page as it stands, in the page's language (not the link
# to the other one, marked as its): its words, its labels, its title.
PAGE_TEXT = """(() => {
  const own = (e) => e.closest('[lang]').lang === document.documentElement.lang;
  const parts = [document.title];
  const walk = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT);
  for (let n; (n = walk.nextNode());) if (n.parentElement.tagName !== 'SCRIPT' && own(n.parentElement)) parts.push(n.textContent);
  for (const e of document.querySelectorAll('[aria-label], [title], [placeholder]'))
    if (own(e)) parts.push(e.getAttribute('aria-label') || '', e.getAttribute('title') || '', e.getAttribute('placeholder') || '');
  return parts.join('\\n');
})()"""

WORD = re.compile(r"[^\W\d_]{3,}")
CZECH_LETTERS = set("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ")


def czech_words(browser):
    """The words of the Czech texts, the page's and the program's, that no English text has."""
    sys.path.insert(0, os.path.join(SOURCE, "tools"))
    import pot  # noqa: E402
    texts = browser.evaluate("(async () => { const t = (await import('./texts.js')).kTexts;"
                             " const all = (o) => typeof o === 'string' ? [o] : Object.values(o).flatMap(all);"
                             " return [all(t.cs), all(t.en)]; })()")
    entries = [e for e in pot.read_po(os.path.join(SOURCE, "po", "en.po")) if e["msgid"]]
    words = lambda ts: {w.lower() for t in ts for w in WORD.findall(t)}
    page = browser.evaluate("window.ratolinWorkshop.page.catalogue")
    symbols = page["arguments"] + [c["key"] for c in page["columns"]] + [i["name"] for i in page["indicators"]]
    return words([e["msgid"] for e in entries] + texts[0]) - words([e["msgstr"] for e in entries] + texts[1] + symbols)


def english(page_dir, out, calc, shots):
    server = cdp.PageServer(page_dir)
    browser = cdp.Browser(cdp.find_chromium())
    lines = []
    try:
        browser.open_page("about:blank")
        if shots:
            browser.call("Emulation.setDeviceMetricsOverride", {"width": 1920, "height": 1080, "deviceScaleFactor": 1,
                                                               "mobile": False})
        p = Page(browser, server)
        p.open("dilna/?lang=en")
        czech = czech_words(browser)
        if len(czech) < 100:
            raise Failed("only %d Czech words to look for" % len(czech))
        lines.append("lang %s, title %r\n" % (browser.evaluate("document.documentElement.lang"),
                                               browser.evaluate("document.title")))

        def set_values(values, mate=None):
            browser.evaluate("(() => { const m = document.getElementById('mate-on'); if (%s !== null && m.checked !== %s)"
                             " m.click(); })()" % (json.dumps(mate), json.dumps(mate)))
            for name, text in values.items():
                browser.evaluate("(() => { const i = document.getElementById('f-%s'); i.value = %s;"
                                 " i.dispatchEvent(new Event('input', { bubbles: true })); })()" % (name, json.dumps(text)))
            p.settle()

        def czech_on_page():
            text = browser.evaluate(PAGE_TEXT)
            found = sorted({w for w in WORD.findall(text) if w.lower() in czech})
            return found + (["a Czech letter"] if CZECH_LETTERS & set(text) else [])

        def english_calc(*args):
            return subprocess.run([calc, *args], capture_output=True, env=ENGLISH_ENV)

        states = (("a pair that interferes", {"z": "12", "m": "2", "z2": "13"}, True,
                   ["-s", "A", "z=12", "m=2", "z2=13"]),
                  ("allowances that jam", {"z": "20", "z2": "40", "As_ne": "0.5", "As_ni": "0.4", "As2_ne": "0.5",
                                           "As2_ni": "0.4", "Aa_e": "-0.2", "Aa_i": "-0.3"},
                   True, ["-s", "A", "z=20", "m=2", "z2=40", "As_ne=0.5", "As_ni=0.4", "As2_ne=0.5", "As2_ni=0.4",
                          "Aa_e=-0.2", "Aa_i=-0.3"]),
                  ("a module of no series", {"m": "2.2", "z2": "", "As_ne": "", "As_ni": "", "As2_ne": "", "As2_ni": "",
                                             "Aa_e": "", "Aa_i": ""},
                   False, ["-s", "A", "z=20", "m=2.2"]))
        for label, values, mate, args in states:
            set_values(values, mate)
            want = english_calc(*args, "-f", "json")
            seen = p.read()
            if want.returncode == 2:
                said = want.stderr.decode("utf-8")[len("ratolin-calc: "):].rstrip("\n")
                as_calc = "refused as ratolin-calc" if said in seen["said"] else "says %r, not %r" % (seen["said"], said)
            else:
                record = json.loads(want.stdout)[0]
                reasons = {i["name"]: i["reasons"] for i in seen["lit"]}
                as_calc = "reasons as ratolin-calc" if record["findings"] and all(
                    f["text"] in reasons.get(f["indicator"], []) for f in record["findings"]) \
                    else "reasons %r, not %r" % (reasons, record["findings"])
            lines.append("%s: %s; Czech %s\n" % (label, as_calc, czech_on_page()))

        # The files in English, as ratolin-calc writes them in an English locale.
        set_values({"m": "2", "z2": "40"}, True)
        seen = []
        # The csv has the machine's results too, as the page shows them.
        for kind, fmt, more in (("svg", "svg", []), ("report", "report", []), ("csv", "csv", ["--machine"])):
            browser.evaluate("document.querySelector('#action-keys [data-action=%s]').click()" % kind)
            begun = browser.wait_event("Browser.downloadWillBegin", timeout=20)
            done = browser.wait_event("Browser.downloadProgress",
                                      lambda e: e.get("guid") == begun["guid"] and e.get("state") == "completed", 20)
            with open(done["filePath"], "rb") as f:
                got = f.read()
            want = english_calc("-s", "A", "z=20", "m=2", "z2=40", *more, "-f", fmt).stdout
            dateless = lambda t: re.sub(r"(Date made|Date): [^\r\n<]*", "<date>", t.decode("utf-8"))
            seen.append("%s %s" % (begun["suggestedFilename"], "same" if dateless(got) == dateless(want) else "differs"))
        lines.append("files: %s\n" % ", ".join(seen))
        if shots:  # the README's pair, as the Czech pictures show it
            set_values({"z": "12", "x": "0.3", "z2": "30"}, True)
            browser.evaluate("document.activeElement && document.activeElement.blur();"
                             " document.querySelector('#picture-keys button:last-child').click(); scrollTo(0, 0)")
            time.sleep(0.4)
            with open(os.path.join(shots, "workshop-desk-en.png"), "wb") as f:
                f.write(browser.screenshot())
        lines.append("links: %s %s, %s\n" % (
            browser.evaluate("document.getElementById('language-link').textContent"),
            browser.evaluate("document.getElementById('language-link').getAttribute('href')"),
            browser.evaluate("document.getElementById('canvas-link').getAttribute('href')")))
        browser.evaluate("document.getElementById('language-link').click()")
        if not browser.wait_for("window.ratolinWorkshop && window.ratolinWorkshop.ready"
                                " && document.documentElement.lang === 'cs'", 20):
            raise Failed("the Czech page did not open from the English one")
        lines.append("back: %s %s, %s\n" % (
            browser.evaluate("document.getElementById('language-link').textContent"),
            browser.evaluate("document.getElementById('language-link').getAttribute('href')"),
            browser.evaluate("document.getElementById('canvas-link').getAttribute('href')")))
        with open(os.path.join(out, "english.txt"), "w") as f:
            f.writelines(lines)
    finally:
        browser.close()
        server.close()


def main():
    page_dir, out, calc, what = sys.argv[1:5]
    shots = sys.argv[6] if len(sys.argv) > 6 and sys.argv[5] == "--screenshots" else None
    try:
        {"sizes": lambda: sizes(page_dir, out, calc, shots), "same": lambda: same(page_dir, out, calc),
         "offline": lambda: offline(page_dir, out, calc), "files": lambda: files(page_dir, out, calc),
         "future": lambda: future(page_dir, out, calc), "machine": lambda: machine(page_dir, out, calc),
         "update": lambda: update(page_dir, out, calc),
         "english": lambda: english(page_dir, out, calc, shots)}[what]()
        return 0
    except (Failed, cdp.CdpError) as e:
        print("workshop.py %s: %s" % (what, e), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
