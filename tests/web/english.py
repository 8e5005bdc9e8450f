"""The page in English (index.html?lang=en), in headless Chromium, for the
browser test (browser_test.cpp):

    english.py PAGE_DIR OUT_DIR

The same program reads the same catalogue as in the terminal: the English
main menu, a calculation, its buttons, the help's first page, and a saved
report in English, as the program saves it in an English locale. Writes OUT_DIR/english.txt, a line a screen: its
status line or the row that shows it. Exit status 0 when the session went
through; else the reason on stderr.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from drive import Failed, Session, inside, run  # noqa: E402


def main():
    page_dir, out = sys.argv[1], sys.argv[2]
    server = cdp.PageServer(page_dir)
    browser = cdp.Browser(cdp.find_chromium(), "1024,768")
    s = Session(browser)
    lines = []

    def seen(rows, row):
        lines.append(rows[row].strip("║ \0"))

    def steps():
        browser.open_page(server.url + "index.html?lang=en")
        seen(s.wait_text("Calculate a spur gear from the input data you choose"), 23)
        seen(s.press("Enter", "Module series A"), 11)
        seen(s.press("Enter", "Df, z"), 23)
        seen(s.press("Enter", "Module [mm]"), 23)
        s.type("+++\t", "Number of teeth [1]")
        s.type("20\t", "tb:5.9043")
        seen(s.press("F10", "Save the computed values to a file"), 8)
        seen(s.press("Enter", "Enter a file name:"), 10)
        rows = s.type("protokol.txt\r", "File saved!")
        lines.append(inside(rows[14]))
        done = browser.wait_event("Browser.downloadProgress", lambda p: p.get("state") == "completed", 20)
        with open(done["filePath"], "rb") as f:
            if not f.read().startswith(b"Report of the gear calculation:\r\n"):
                raise Failed("the report is not the English one")
        s.type(" ", "Module [mm]")
        seen(s.press("F1", "RATOLIN 1.16f - HELP"), 1)
        s.press("Escape", "Module [mm]")
        with open(os.path.join(out, "english.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")

    return run("english.py", steps, browser, server)


if __name__ == "__main__":
    sys.exit(main())
