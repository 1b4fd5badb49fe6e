"""Shared helpers for the end-to-end tests: virtual displays, the real game, xdotool input, screenshot pixels.

Each test is a script that runs from anywhere, builds a `Run`, drives one or more games and calls `run.finish()`.
"""
import ctypes
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = os.environ.get("TIDEWATER_GAME", os.path.join(ROOT, "build", "release", "tidewater"))
BOT = os.path.join(ROOT, "build", "release", "scripted_player")
BOT = os.environ.get("TIDEWATER_BOT", BOT)

FACE = (191, 154, 99)
EDGE = (151, 115, 60)
TOP_BAR = (140, 100, 63)
WHALE = (200, 0, 0)

# The four corners of the scroll range, which together show the whole sea, and the arrow keys that reach them.
VIEWS = [(0, 0), (320, 0), (0, 340), (320, 340)]
VIEW_KEYS = {(0, 0): ("Left", "Up"), (320, 0): ("Right", "Up"), (0, 340): ("Left", "Down"),
             (320, 340): ("Right", "Down")}


class Image:
    """A screenshot or image file, read through ImageMagick into plain RGB rows."""

    def __init__(self, path):
        self.path = path
        # ImageMagick reads "[...]" in a file name as a frame number: read such files through a plain copy.
        with tempfile.NamedTemporaryFile(suffix=os.path.splitext(path)[1]) as plain:
            shutil.copyfile(path, plain.name)
            raw = subprocess.run(["convert", plain.name, "-depth", "8", "rgb:-"], check=True,
                                 capture_output=True).stdout
            size = subprocess.run(["identify", "-format", "%w %h", plain.name], check=True,
                                  capture_output=True).stdout
        self.w, self.h = (int(v) for v in size.split()[:2])
        self.raw = raw

    def at(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.raw[i:i + 3])

    def count(self, colour, x1=0, y1=0, x2=None, y2=None):
        """Pixels of exactly this colour inside the rectangle (corners inclusive)."""
        x2 = self.w - 1 if x2 is None else x2
        y2 = self.h - 1 if y2 is None else y2
        return sum(1 for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if self.at(x, y) == colour)

    def region(self, x1, y1, x2, y2):
        return [self.at(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)]


class Game:
    """The real game on one virtual display."""

    def __init__(self, run, display, name, workdir=ROOT, wrapper=(), pace=1.0):
        """`wrapper` runs the game under another program (valgrind); `pace` stretches every wait for input."""
        self.run = run
        self.pace = pace
        self.display = display
        self.name = name
        self.env = dict(os.environ, DISPLAY=":%d" % display)
        self.log = open(os.path.join(run.out, name + ".log"), "w")
        self.proc = subprocess.Popen(list(wrapper) + [GAME], cwd=workdir, env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        run.games.append(self)
        self.win = None

    def xdo(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True, text=True)

    def window(self, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            # The title says "Tidewater", or "Tidewater - your turn" while this player holds the turn.
            out = self.xdo("search", "--name", "^Tidewater( - your turn)?$").stdout.split()
            if out:
                self.win = out[0]
                return self.win
            if self.proc.poll() is not None:
                return None
            time.sleep(0.1)
        return None

    def title(self):
        return self.xdo("getwindowname", self.win).stdout.strip()

    def move(self, x, y, dwell=0.15):
        self.xdo("mousemove", "--window", self.win, x, y)
        time.sleep(dwell * self.pace)

    def hover(self, x, y):
        """Rest the pointer long enough for a logic tick to see it, even while several games share the
        processors and a frame takes a while."""
        self.move(x, y, dwell=0.6)

    def click(self, x, y):
        """A press held long enough for the game to see it, then the release."""
        self.move(x, y)
        self.xdo("mousedown", 1)
        time.sleep(0.15 * self.pace)
        self.xdo("mouseup", 1)
        time.sleep(0.15 * self.pace)

    def type(self, text):
        # The game takes one key per frame; with several games sharing the processors a frame can be slow.
        self.xdo("type", "--window", self.win, "--delay", int(250 * self.pace), text)
        time.sleep(0.2 * self.pace)

    def key(self, keysym, hold=0.0):
        if hold:
            self.xdo("keydown", keysym)
            time.sleep(hold * self.pace)
            self.xdo("keyup", keysym)
        else:
            self.xdo("key", "--delay", 100, keysym)
        time.sleep(0.2 * self.pace)

    def scroll_to(self, view):
        """Hold the two arrow keys that take the view to one of the VIEWS, long enough to reach it."""
        h, v = VIEW_KEYS[view]
        self.xdo("keydown", h, v)
        time.sleep(0.6)
        self.xdo("keyup", h, v)
        time.sleep(0.2)

    def shot(self, name):
        path = os.path.join(self.run.out, name + ".png")
        subprocess.run(["import", "-window", self.win, path], env=self.env, check=True, capture_output=True)
        return Image(path)

    def close_window(self):
        """What a window manager's close button does: a WM_DELETE_WINDOW message to the window."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

        dpy = x11.XOpenDisplay((":%d" % self.display).encode())
        ev = ClientMessage()
        ev.type = 33  # ClientMessage
        ev.window = int(self.win)
        ev.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        ev.format = 32
        ev.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(dpy, ev.window, 0, 0, ctypes.byref(ev))
        x11.XFlush(dpy)
        x11.XCloseDisplay(dpy)

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def output(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()

    # The menus, as a player goes through them.
    def enter_name(self, name):
        self.click(400, 235)
        self.type(name)

    def host(self, name):
        self.enter_name(name)
        self.click(400, 280)   # Start
        self.click(400, 280)   # Server
        time.sleep(0.5 * self.pace)

    def join(self, name, address="127.0.0.1"):
        self.enter_name(name)
        self.click(400, 280)   # Start
        self.click(400, 320)   # Client
        self.click(400, 235)   # the IP input
        self.type(address)
        self.click(400, 280)   # Start
        time.sleep(0.5)


class Bot:
    """The scripted player: what it has heard of the game, and its commands."""

    def __init__(self, run, name="Bot"):
        self.log = open(os.path.join(run.out, "bot.log" if name == "Bot" else "bot_%s.log" % name), "w")
        self.proc = subprocess.Popen([BOT, name], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        run.bots.append(self)
        self.lines = queue.Queue()
        self.ships = {}      # index -> dict
        self.names = {}
        self.turn = self.nr = None
        self.whale = None
        self.won = False
        self.id = None
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.log.write(line)
            self.log.flush()
            self.lines.put(line.split())

    def pump(self, seconds=0.0):
        end = time.time() + seconds
        while True:
            try:
                w = self.lines.get(timeout=max(0.0, end - time.time()) if seconds else 0.05)
            except queue.Empty:
                if time.time() >= end:
                    return
                continue
            if w[0] == "id":
                self.id = int(w[1])
            elif w[0] == "info":
                i = int(w[1])
                self.names[i] = w[4]
                self.ships.setdefault(i, {}).update(x=int(w[2]), y=int(w[3]))
            elif w[0] == "ship":
                keys = ["x", "y", "size", "ap", "gold", "harpoons", "small", "large", "huge", "other", "cargo"]
                self.ships.setdefault(int(w[1]), {}).update(zip(keys, map(int, w[2:])))
            elif w[0] == "turn":
                self.turn, self.nr = int(w[1]), int(w[2])
                self.whale = (int(w[3]), int(w[4]))
            elif w[0] == "sent" and w[1] == "turn":
                # The host passes the scripted player's own turn state on to the others, not back to it.
                self.turn, self.nr = int(w[2]), int(w[3])
            elif w[0] == "won":
                self.won = True

    def until(self, cond, seconds=5.0):
        end = time.time() + seconds
        while time.time() < end:
            self.pump(0.05)
            if cond():
                return True
        return False

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def ship(self, i):
        return self.ships[i]


class Run:
    def __init__(self, name):
        self.name = name
        self.out = os.path.join(ROOT, "tests", "e2e", "out", name)
        os.makedirs(self.out, exist_ok=True)
        self.fails = 0
        self.games = []
        self.bots = []
        self.servers = []

    def display(self, n):
        for f in ("/tmp/.X%d-lock" % n, "/tmp/.X11-unix/X%d" % n):
            if os.path.exists(f):
                os.remove(f)
        log = open(os.path.join(self.out, "xvfb%d.log" % n), "w")
        self.servers.append(subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                             stdout=log, stderr=subprocess.STDOUT))
        env = dict(os.environ, DISPLAY=":%d" % n)
        for _ in range(100):
            if subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0:
                return n
            time.sleep(0.1)
        self.check(False, "display :%d started" % n)
        self.finish()

    def game(self, display, name, workdir=ROOT):
        g = Game(self, display, name, workdir)
        if not g.window():
            self.check(False, "%s opened its window (log: %s)" % (name, g.output()))
            self.finish()
        time.sleep(1.0)
        return g

    def check(self, ok, what):
        print(("ok: " if ok else "FAIL: ") + what, flush=True)
        if not ok:
            self.fails += 1
        return ok

    def equal(self, got, want, what):
        return self.check(got == want, "%s: got %s, want %s" % (what, got, want))

    def finish(self):
        for b in self.bots:
            # A scripted player leaves when its commands end.
            try:
                b.proc.stdin.close()
                b.proc.wait(3)
            except (OSError, subprocess.TimeoutExpired):
                b.proc.kill()
                b.proc.wait()
        for g in self.games:
            if g.proc.poll() is None:
                g.proc.send_signal(signal.SIGTERM)
                try:
                    g.proc.wait(3)
                except subprocess.TimeoutExpired:
                    g.proc.kill()
        for s in self.servers:
            s.terminate()
            s.wait()
        print(("PASS " if self.fails == 0 else "FAILED ") + self.name, flush=True)
        sys.exit(0 if self.fails == 0 else 1)
