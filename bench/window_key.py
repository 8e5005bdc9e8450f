#!/usr/bin/env python3
"""The window's CPU per key, under Xvfb: menu moves (Down, Up, ...) on the
main menu, one every 30 ms, typed through XTEST as a user's keys are.

Figures, each the CPU time of the program's process (every thread, from
/proc/PID/task/*/schedstat) over the moves, divided by them:
- per move, sharp scaling (as it comes) and RATOLIN_SCALE=whole;
- idle, with the cursor blinking in a field of the form, per second;
- the same moves in the terminal program (an 80x25 pseudo-terminal), the
  peer each window figure is given as a ratio of;
- idle, the floor: a bare X client (bench_blink_floor beside the program)
  that only puts the same few lines at each of the cursor's turns, over the
  same seconds: the machine's own price of waking a process and sending to
  the display.
Nothing here passes or fails; the figures are for people.

    window_key.py [--ratolin build/ratolin] [--blink-floor build/bench_blink_floor] [--moves N] [--idle S]
                  [--screen WxH]
"""

import argparse
import ctypes
import ctypes.util
import fcntl
import glob
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

XK = {"Down": 0xFF54, "Up": 0xFF52, "Return": 0xFF0D, "Tab": 0xFF09, "Escape": 0xFF1B}


def threads(pid):
    """CPU time of each live thread of the process, in ns."""
    out = {}
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                out[path] = int(f.read().split()[0])
        except (OSError, IndexError, ValueError):  # a thread that has just ended
            pass
    return out


def cpu_ns(pid):
    return sum(threads(pid).values())


def cpu_over(pid, action, tries=3, more=()):
    """CPU ns of the process while action() runs (with more pids: a list,
    each over the same run); a thread that ends meanwhile takes its time
    with it, so such a run is taken again."""
    pids = [pid, *more]
    for _ in range(tries):
        before = [threads(p) for p in pids]
        action()
        after = [threads(p) for p in pids]
        if all(t in a for b, a in zip(before, after) for t in b):
            spent = [sum(a.values()) - sum(b.values()) for b, a in zip(before, after)]
            return spent if more else spent[0]
    raise SystemExit("window_key: the program's threads kept ending")


class Xvfb:
    def __init__(self, size):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", size + "x24",
                                      "-nolisten", "tcp", "-noreset", "-r"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        got = b""
        deadline = time.monotonic() + 10
        while b"\n" not in got and time.monotonic() < deadline:
            if select.select([r], [], [], 0.2)[0]:
                chunk = os.read(r, 32)
                if not chunk:
                    break
                got += chunk
        os.close(r)
        if b"\n" not in got:
            self.close()
            raise SystemExit("window_key: Xvfb gave no display number")
        self.name = ":" + got.split(b"\n")[0].decode()
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11 = x11
        self.dpy = x11.XOpenDisplay(self.name.encode())
        if not self.dpy:
            self.close()
            raise SystemExit("window_key: no connection to " + self.name)

    def focus(self, window):
        self.x11.XSetInputFocus(self.dpy, window, 1, 0)  # RevertToPointerRoot, CurrentTime
        self.x11.XSync(self.dpy, 0)

    def key(self, name):
        code = self.x11.XKeysymToKeycode(self.dpy, XK[name])
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x11.XFlush(self.dpy)

    def find(self, title, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                                 env=dict(os.environ, DISPLAY=self.name), capture_output=True, text=True).stdout
            if out.split():
                return int(out.split()[0])
            time.sleep(0.1)
        return None

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def settle(pid, quiet_ns=2_000_000, span=0.3, limit=10.0):
    """Waits until the program uses under quiet_ns of CPU in span seconds."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        before = cpu_ns(pid)
        time.sleep(span)
        if cpu_ns(pid) - before < quiet_ns:
            return


def moves(pid, press, count, gap=0.03):
    """CPU ns per move over count moves (Down, Up, ...) a gap apart."""
    for i in range(20):  # warm: what the first moves make, later ones reuse
        press("Down" if i % 2 == 0 else "Up")
        time.sleep(gap)
    settle(pid)

    def run():
        for i in range(count):
            press("Down" if i % 2 == 0 else "Up")
            time.sleep(gap)
        time.sleep(0.2)  # the last move's present

    return cpu_over(pid, run) / count


def window_figures(args, x, data_dir, scale, idle):
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "RATOLIN_SCALE")}
    # No session bus: libdbus would start one for the display, and leave it behind.
    env.update(DISPLAY=x.name, RATOLIN_DISPLAY="window", SDL_AUDIODRIVER="dummy",
               DBUS_SESSION_BUS_ADDRESS="disabled:")
    if scale:
        env["RATOLIN_SCALE"] = scale
    prog = subprocess.Popen([args.ratolin, "-novga", "-nowaits"], env=env, cwd=data_dir, start_new_session=True,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        w = x.find("Ratolin")
        if w is None:
            raise SystemExit("window_key: no window")
        x.focus(w)
        settle(prog.pid)
        per_move = moves(prog.pid, x.key, args.moves)
        per_second = floor_second = None
        if idle:
            # Series A, the variants, the form, and on to z: the cursor blinks in its field.
            for k in ("Return", "Return", "Return", "Tab"):
                x.key(k)
                time.sleep(0.3)
            floor = start_floor(args, x)
            try:
                time.sleep(3)  # the keys' clicks and the sound device after them
                settle(prog.pid)
                # Over the same seconds as the floor, so that both meet the same load.
                floors = [floor.pid] if floor else []
                spent = cpu_over(prog.pid, lambda: time.sleep(args.idle), more=floors)
                per_second = (spent[0] if floors else spent) / args.idle
                floor_second = spent[1] / args.idle if floors else None
            finally:
                if floor:
                    stop(floor)
        return per_move, per_second, floor_second
    finally:
        stop(prog)


def start_floor(args, x):
    """The bare X client that blinks as the window does, up; None without it."""
    if not os.path.exists(args.blink_floor):
        return None
    # The cursor's two lines, scaled to a 1280x1024 screen, with the scaler's reach.
    prog = subprocess.Popen([args.blink_floor, "18", "8"], env=dict(os.environ, DISPLAY=x.name),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if x.find("Blink floor") is None:
        stop(prog)
        raise SystemExit("window_key: the floor's window never came")
    return prog


def stop(prog):
    prog.terminate()
    try:
        prog.wait(5)
    except subprocess.TimeoutExpired:
        prog.kill()
        prog.wait()


def terminal_figure(args, data_dir):
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "RATOLIN_DISPLAY")}
    env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    prog = subprocess.Popen([args.ratolin, "-novga", "-nowaits"], env=env, cwd=data_dir, stdin=slave, stdout=slave,
                            stderr=slave, start_new_session=True,
                            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)

    def drain():
        while select.select([master], [], [], 0)[0]:
            try:
                data = os.read(master, 65536)
            except OSError:
                return
            if b"\x1b[6n" in data:
                os.write(master, b"\x1b[1;1R")

    keys = {"Down": b"\x1bOB", "Up": b"\x1bOA"}
    try:
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            drain()
            time.sleep(0.02)

        def press(name):
            drain()
            os.write(master, keys[name])

        return moves(prog.pid, press, args.moves)
    finally:
        prog.terminate()
        prog.wait()
        os.close(master)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--ratolin", default=os.path.join(here, "..", "build", "ratolin"))
    ap.add_argument("--blink-floor", help="the idle floor's program (default: bench_blink_floor beside ratolin)")
    ap.add_argument("--moves", type=int, default=300)
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of the blinking cursor")
    ap.add_argument("--screen", default="1280x1024")
    args = ap.parse_args()
    args.ratolin = os.path.abspath(args.ratolin)
    args.blink_floor = args.blink_floor or os.path.join(os.path.dirname(args.ratolin), "bench_blink_floor")
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print("window_key: no %s, so no figures of the window" % tool)
            return 0
    if not os.path.exists(os.path.join(os.path.dirname(args.ratolin), "ratolin-window.so")):
        print("window_key: no window module beside %s, so no figures of the window" % args.ratolin)
        return 0
    data_dir = tempfile.mkdtemp(prefix="window_key.")
    x = Xvfb(args.screen)
    try:
        sharp, idle, floor = window_figures(args, x, data_dir, None, True)
        whole, _, _ = window_figures(args, x, data_dir, "whole", False)
        term = terminal_figure(args, data_dir)
    finally:
        x.close()
        shutil.rmtree(data_dir, ignore_errors=True)
    print("window, %d menu moves under Xvfb (%s), CPU of the program's process" % (args.moves, args.screen))
    print("  per move, sharp scaling:      %.3f ms (%.0f x the terminal program)" % (sharp / 1e6, sharp / term))
    print("  per move, RATOLIN_SCALE=whole: %.3f ms (%.0f x the terminal program)" % (whole / 1e6, whole / term))
    print("  per move, terminal program:   %.3f ms" % (term / 1e6))
    if floor is None:
        print("  idle, cursor blinking:        %.3f ms a second (no %s: no floor)" % (idle / 1e6, args.blink_floor))
    else:
        print("  idle, cursor blinking:        %.3f ms a second (%.1f x the floor)" % (idle / 1e6, idle / floor))
        print("  idle, the floor (bare X client blinking): %.3f ms a second" % (floor / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
