"""Clicks and taps on the page's picture in headless Chromium, at the four
sizes of the crisp test (the narrow one turned on its side) and a narrow
phone (turned too): each stands for the keys that lead to what it hits,
through the cell under it. A mouse's click on the desktop and the narrow
window, a finger's tap on the phones and the tablet; the right button goes
back, a finger held still does not, and no browser menu opens. Written down for the browser test (browser_test.cpp).

    taps.py PAGE_DIR OUT_DIR

Writes OUT_DIR/taps.txt, a line a size: its name, whether the picture is
turned, and what the clicks reached; exit status 0 when every size went
through, else the reason on stderr.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from drive import MAIN_MENU, MODULE, Failed, Session  # noqa: E402

SIZES = [  # name, CSS pixels, device pixel ratio, a touch screen
    ("narrow-400x800-dpr1", 400, 800, 1, False),
    ("phone-412x915-dpr2.625", 412, 915, 2.625, True),
    ("tablet-768x1024-dpr2", 768, 1024, 2, True),
    ("desktop-1920x1080-dpr1", 1920, 1080, 1, False),
    # On its side in a box a few dots larger than the picture (whole CSS pixels at 2.625).
    ("cover-260x800-dpr2.625", 260, 800, 2.625, True),
]

# The canvas's box, and the share of it the picture takes (the box may be a
# few dots larger, for whole CSS pixels).
BOX = "(() => { const c = document.getElementById('screen'), r = c.getBoundingClientRect();" \
      " return [r.left, r.top, r.width, r.height, document.documentElement.classList.contains('turned')," \
      " 720 / c.width, 400 / c.height]; })()"


class Pointer(Session):
    def __init__(self, browser, touch):
        super().__init__(browser)
        self.touch = touch

    def at(self, x, y):
        """The middle of cell x, y in the page, as the canvas is placed now."""
        left, top, w, h, turned, across, down = self.b.evaluate(BOX)
        if turned:  # a quarter clockwise: the picture's top left at the box's top right
            return left + w - (y - 0.5) * w * down / 25, top + (x - 0.5) * h * across / 80
        return left + (x - 0.5) * w * across / 80, top + (y - 0.5) * h * down / 25

    def hit(self, x, y, shows=None, button="left", hold=False):
        """A click of the button, or a tap; held, a long press."""
        px, py = self.at(x, y)
        if self.touch:
            self.b.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": px, "y": py}]})
            if hold:
                # The browser's menu of a long press, as a phone's browser
                # raises it (headless Chromium raises none of its own).
                time.sleep(0.8)
                self.b.evaluate("document.getElementById('screen').dispatchEvent(new PointerEvent('contextmenu',"
                                " {pointerType: 'touch', button: -1, bubbles: true, cancelable: true,"
                                " clientX: %f, clientY: %f}))" % (px, py))
            self.b.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            for kind in ("mousePressed", "mouseReleased"):
                self.b.call("Input.dispatchMouseEvent",
                            {"type": kind, "x": px, "y": py, "button": button, "clickCount": 1})
        if shows:
            self.wait_text(shows)
        else:
            self.wait_idle()

    def wait_screen(self, rows, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.screen() == rows:
                return
            time.sleep(0.02)
        raise Failed("the screen is not back:\n%s" % "\n".join(self.screen()))


def session(browser, name, width, height, ratio, touch):
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": touch})
    if touch:
        browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    p = Pointer(browser, touch)
    p.wait_text(MAIN_MENU)
    p.wait_idle()
    # Whether each of the browser's menus was kept from opening (after the page's own handler).
    browser.evaluate("window.menus = []; window.addEventListener('contextmenu', (e) => menus.push(e.defaultPrevented))")
    turned = browser.evaluate(BOX)[4]
    before = p.screen()
    p.hit(5, 4)  # the logo: nothing
    if p.screen() != before:
        raise Failed("%s: a tap on the logo changed the screen" % name)
    p.hit(35, 14, "Modul řady A")
    if touch:
        # Held still on the logo: a tap on nothing, not back.
        series = p.screen()
        p.hit(5, 4, hold=True)
        if p.screen() != series:
            raise Failed("%s: a long press changed the screen" % name)
        back = "held: still series A"
    else:
        p.hit(5, 4, button="right")
        p.wait_screen(before)
        p.hit(35, 14, "Modul řady A")
        back = "right button: back, series A"
    menus = browser.evaluate("window.menus")
    p.hit(35, 12, "Df, z")
    p.hit(35, 12, MODULE)
    for shown in ("m:-   1.25   +", "m:-   1.5    +", "m:-    2     +"):
        p.hit(26, 12, shown)  # the '+' mark
    p.hit(58, 12, "Počet zubů [1]")
    return "%s%s nothing from the logo, series A, %s, z m, m 2, on z, %s\n" % (
        name, " turned" if turned else "", back, "no menu" if menus and all(menus) else "menus %s" % menus)


def main():
    page, out = sys.argv[1], sys.argv[2]
    server = cdp.PageServer(page)
    lines = []
    try:
        for name, width, height, ratio, touch in SIZES:
            browser = cdp.Browser(cdp.find_chromium())
            try:
                browser.open_page(server.url + "index.html")
                lines.append(session(browser, name, width, height, ratio, touch))
            finally:
                browser.close()
    except (Failed, cdp.CdpError) as e:
        print("taps.py: %s" % e, file=sys.stderr)
        return 1
    finally:
        server.close()
    with open(os.path.join(out, "taps.txt"), "w") as f:
        f.writelines(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
