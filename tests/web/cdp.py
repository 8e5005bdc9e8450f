"""Headless Chromium driven over its DevTools protocol, and the page served
from 127.0.0.1 on a port of the system's choosing. Nothing but the standard
library: the protocol runs over the pipe that --remote-debugging-pipe opens."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class PageServer:
    """The page's directory over HTTP on 127.0.0.1, an ephemeral port."""

    def __init__(self, directory, isolated=False):
        handler = functools.partial(_IsolatedHandler if isolated else _QuietHandler, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        if self.httpd is not None:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


class _IsolatedHandler(_QuietHandler):
    """Cross-origin isolated: the page's clock then runs in microseconds, not tenths of milliseconds."""

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


class CdpError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with a fresh profile; closed with everything it started."""

    def __init__(self, chromium, window_size="1024,768", extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="ratolin-chromium-")
        self.downloads = tempfile.mkdtemp(prefix="ratolin-downloads-")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + self.profile, "--remote-debugging-pipe", "--window-size=" + window_size,
                "--autoplay-policy=no-user-gesture-required", *extra_args]
        if os.geteuid() == 0:
            args.append("--no-sandbox")

        def pipes():  # the protocol's fds 3 and 4 in the child
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(args + ["about:blank"], preexec_fn=pipes, pass_fds=(3, 4),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = os.fdopen(to_browser_w, "wb", buffering=0)
        self.inp = os.fdopen(from_browser_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        self.target = None

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, 9)
            self.proc.wait()
        self.out.close()
        self.inp.close()
        shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.downloads, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise CdpError("no answer from Chromium in time")
            import select
            ready, _, _ = select.select([self.inp], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                continue
            chunk = os.read(self.inp.fileno(), 1 << 20)
            if not chunk:
                raise CdpError("Chromium closed the pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True, timeout=30):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        self.out.write(json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise CdpError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_event(self, method, predicate=lambda p: True, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            for i, e in enumerate(self.events):
                if e["method"] == method and predicate(e.get("params", {})):
                    return self.events.pop(i)["params"]
            reply = self._read_message(deadline)
            if "method" in reply:
                self.events.append(reply)

    def open_page(self, url):
        """A new window with url (a window of its own, so it is never a hidden
        tab whose timers the browser slows); later calls go to it (self.session)."""
        target = self.call("Target.createTarget", {"url": "about:blank", "newWindow": True},
                           session=False)["targetId"]
        self.target = target
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads,
                                                  "eventsEnabled": True}, session=False)
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.navigate(url)

    def navigate(self, url):
        self.call("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired")

    def evaluate(self, expression, timeout=30):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in r:
            raise CdpError("%s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    def wait_for(self, expression, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.02)
        return None

    # Keys as the keyboard sends them: key and code names of KeyboardEvent.
    def key(self, key, code=None, vk=0, text=None, modifiers=0):
        params = {"key": key, "code": code or key, "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if text is not None:
            params.update(type="keyDown", text=text, unmodifiedText=text)
        else:
            params.update(type="rawKeyDown")
        self.call("Input.dispatchKeyEvent", params)
        self.call("Input.dispatchKeyEvent", {**params, "type": "keyUp", "text": "", "unmodifiedText": ""})

    def type(self, text):
        for ch in text:
            if ch in "\r\t":
                press(self, "Enter" if ch == "\r" else "Tab")
                continue
            code = ("Key" + ch.upper()) if ch.isalpha() else ("Digit" + ch) if ch.isdigit() else \
                "Space" if ch == " " else ""
            self.key(ch, code=code, vk=ord(ch.upper()) if ch.isalnum() else 0, text=ch)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])


NAMED = {
    "Enter": ("Enter", 13), "Tab": ("Tab", 9), "Escape": ("Escape", 27), "Backspace": ("Backspace", 8),
    "F1": ("F1", 112), "F3": ("F3", 114), "F10": ("F10", 121), "ArrowDown": ("ArrowDown", 40), "ArrowUp": ("ArrowUp", 38),
}


def press(browser, name, modifiers=0):
    code, vk = NAMED[name]
    text = "\r" if name == "Enter" else None
    browser.key(name, code=code, vk=vk, text=text, modifiers=modifiers)
