"""Shared helpers for the end-to-end tests: virtual displays, the real game, xdotool input, screenshot pixels.

Each test is a script that runs from anywhere, builds a `Run`, drives one or more games and calls `run.finish()`.
Whatever happens on the way (a failed check, an error in the test, a time-out's SIGTERM, Ctrl-C), the `Run` ends
every process it started, each with the children it made, and says what it saw instead of a Python traceback.
"""
import atexit
import ctypes
import os
import queue
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import zlib

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = os.environ.get("TIDEWATER_GAME", os.path.join(ROOT, "build", "release", "tidewater"))
BOT = os.path.join(ROOT, "build", "release", "scripted_player")
BOT = os.environ.get("TIDEWATER_BOT", BOT)

FACE = (191, 154, 99)
EDGE = (151, 115, 60)
TOP_BAR = (140, 100, 63)
WHALE = (200, 0, 0)

# The four corners of the scroll range, which together show the whole sea, every tile whole in at least one of
# them, and the arrow keys that reach them. The view goes 40 pixels above the sea (the top bar covers its first
# 33 rows) and far enough right and down that the last column and row clear the panel and the window's edge.
VIEWS = [(0, -40), (340, -40), (0, 360), (340, 360)]
VIEW_KEYS = {(0, -40): ("Left", "Up"), (340, -40): ("Right", "Up"), (0, 360): ("Left", "Down"),
             (340, 360): ("Right", "Down")}


def dist(a, b):
    """The grid distance between two tiles: columns plus rows."""
    return abs(a[0] - b[0]) + abs(a[1] - b[1])


OWN = (255, 230, 0)  # the frame and the name of a player's own ship, on that player's screen only


def by_own_ship(x, y, view, tiles):
    """Whether the screen pixel (x, y) at this view lies on one of these tiles, or where the name of a ship on it
    may be pushed to stay on the visible sea (a short name: up to 40 pixels beside the tile, 16 above or below).
    Two screens differ there by design: only the own ship's player sees it framed and named in yellow."""
    for tx, ty in tiles:
        left, top = tx * 64 - view[0], ty * 64 - view[1]
        if left - 40 <= x < left + 104 and top - 16 <= y < top + 80:
            return True
    return False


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

    @classmethod
    def of_pixels(cls, path, w, h, raw):
        """An image from RGB rows already in memory; `path` names where it was saved, if anywhere."""
        image = cls.__new__(cls)
        image.path, image.w, image.h, image.raw = path, w, h, raw
        return image

    def save(self, path):
        """Writes the image as a PNG file: 8-bit RGB rows, unfiltered."""
        stride = self.w * 3
        rows = b"".join(b"\0" + self.raw[y * stride:(y + 1) * stride] for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))
        self.path = path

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


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_x11 = []
# An X error (a window that has gone) would end the test through Xlib's default handler; it is ignored here, and
# the call that caused it returns nothing.
_XErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_x_errors = _XErrorHandler(lambda display, event: 0)


def _xlib():
    """The X library, loaded once, with the types of the calls the harness makes."""
    if not _x11:
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSetErrorHandler(_ignore_x_errors)
        _x11.append(x11)
    return _x11[0]


def grab_window(display, window):
    """(width, height, RGB rows) of the window, read straight from the X server (far quicker than a screenshot
    tool), or None when the display or the window is gone."""
    x11 = _xlib()
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        return None
    try:
        # XWindowAttributes begins with x, y, width and height as ints; the buffer has room for all of it.
        attributes = ctypes.create_string_buffer(256)
        if not x11.XGetWindowAttributes(dpy, int(window), attributes):
            return None
        w, h = struct.unpack_from("ii", attributes.raw, 8)
        image = x11.XGetImage(dpy, int(window), 0, 0, w, h, 0xFFFFFFFF, 2)  # all planes, ZPixmap
        if not image:
            return None
        try:
            im = image.contents
            if im.bits_per_pixel != 32 or (im.red_mask, im.green_mask, im.blue_mask) != (0xFF0000, 0xFF00, 0xFF):
                raise RuntimeError("an X image of %d bits a pixel is not read here" % im.bits_per_pixel)
            data = ctypes.string_at(im.data, im.bytes_per_line * h)
        finally:
            x11.XDestroyImage(image)
    finally:
        x11.XCloseDisplay(dpy)
    # Little-endian 32-bit pixels are blue, green, red and a spare byte.
    rgb = bytearray(w * h * 3)
    for y in range(h):
        row = data[y * im.bytes_per_line:y * im.bytes_per_line + w * 4]
        out = y * w * 3
        rgb[out:out + w * 3:3] = row[2::4]
        rgb[out + 1:out + w * 3:3] = row[1::4]
        rgb[out + 2:out + w * 3:3] = row[0::4]
    return w, h, bytes(rgb)


_pointer = []


def pointer_pixels():
    """The game's pointer picture as (dx, dy, colour) for every pixel that is drawn (not the mask colour)."""
    if not _pointer:
        picture = Image(os.path.join(ROOT, "data", "cursor.bmp"))
        _pointer.extend((x, y, picture.at(x, y)) for y in range(picture.h) for x in range(picture.w)
                        if picture.at(x, y) != (255, 0, 255))
    return _pointer


class Game:
    """The real game on one virtual display."""

    def __init__(self, run, display, name, workdir=ROOT, wrapper=(), pace=1.0, env=None):
        """`wrapper` runs the game under another program (valgrind); `pace` stretches every wait for input; `env`
        adds to the environment (a HOME of the test's own)."""
        self.run = run
        self.pace = pace
        self.display = display
        self.name = name
        self.env = dict(os.environ, DISPLAY=":%d" % display, **(env or {}))
        self.log = open(os.path.join(run.out, name + ".log"), "w")
        self.proc = run.spawn(list(wrapper) + [GAME], cwd=workdir, env=self.env, stdout=self.log,
                              stderr=subprocess.STDOUT)
        run.games.append(self)
        self.win = None

    def xdo(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True, text=True,
                              timeout=60)

    def _win(self):
        """The game's window; a game without one stops the run with a report rather than a crash."""
        if self.win is None:
            self.run.stop("%s has a window to send input to" % self.name)
        return self.win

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
        return self.xdo("getwindowname", self._win()).stdout.strip()

    def move(self, x, y, dwell=0.15):
        self.xdo("mousemove", "--window", self._win(), x, y)
        time.sleep(dwell * self.pace)

    def pointer_drawn(self, x, y):
        """Whether the game's latest frame shows its own pointer with the tip at (x, y)."""
        shot = self.grab()
        return all(shot.at(x + dx, y + dy) == colour for dx, dy, colour in pointer_pixels()
                   if x + dx < shot.w and y + dy < shot.h)

    def hover(self, x, y, timeout=5):
        """Rest the pointer at (x, y): wait until the game has drawn its pointer there, so that the logic has seen
        it there too, then a moment more. A screenshot after it shows the game as it sees the pointer, even while
        several games share the processors and a frame takes a while."""
        self.move(x, y, dwell=0.05)
        deadline = time.time() + timeout * self.pace
        while not self.pointer_drawn(x, y) and time.time() < deadline:
            time.sleep(0.05)
        time.sleep(0.2 * self.pace)

    def click(self, x, y):
        """A press held long enough for the game to see it, then the release."""
        self.move(x, y)
        self.xdo("mousedown", 1)
        time.sleep(0.15 * self.pace)
        self.xdo("mouseup", 1)
        time.sleep(0.15 * self.pace)

    def type(self, text, timeout=3):
        """Types into the focused field a key at a time, each once the game has shown the one before. The game
        takes one key a frame and a press elsewhere drops the keys still waiting, so while several games share
        the processors and a frame is slow, a click right after typing must not find the last key unread."""
        for character in text:
            before = self.grab().raw
            self.xdo("type", "--window", self._win(), character)
            deadline = time.time() + timeout * self.pace
            while self.grab().raw == before and time.time() < deadline:
                time.sleep(0.02)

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

    def grab(self):
        """The game's window as it shows now, kept in memory."""
        pixels = grab_window(":%d" % self.display, self._win())
        if pixels is None:
            self.run.stop("a screenshot of %s (its window or display is gone)" % self.name)
        return Image.of_pixels(None, *pixels)

    def shot(self, name):
        """The game's window as it shows now, also saved as a PNG file named after what it shows."""
        image = self.grab()
        image.save(os.path.join(self.run.out, name + ".png"))
        return image

    def close_window(self):
        """What a window manager's close button does: a WM_DELETE_WINDOW message to the window."""
        x11 = _xlib()

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

        dpy = x11.XOpenDisplay((":%d" % self.display).encode())
        ev = ClientMessage()
        ev.type = 33  # ClientMessage
        ev.window = int(self._win())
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
        with open(self.log.name, errors="replace") as f:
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

    def __init__(self, run, name="Bot", place=None):
        """A scripted player joining the game on this machine; a new ship of it lies at `place` (column, row)."""
        self.log = open(os.path.join(run.out, "bot.log" if name == "Bot" else "bot_%s.log" % name), "w")
        args = [BOT, name] + (["127.0.0.1", "60000", str(place[0]), str(place[1])] if place else [])
        self.proc = run.spawn(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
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
                self.names[i] = " ".join(w[4:])   # a name may hold spaces: "Drake (AI)"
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
    """One test: its output folder, its checks, and every process it started."""

    def __init__(self, name):
        self.name = name
        self.out = os.path.join(ROOT, "tests", "e2e", "out", name)
        os.makedirs(self.out, exist_ok=True)
        self.fails = 0
        self.games = []
        self.procs = []     # every process started, each the leader of a process group of its own
        self.servers = []
        self.ended = False
        atexit.register(self.end_all)
        sys.excepthook = self._on_error
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, self._on_signal)

    def spawn(self, args, **kwargs):
        """Start a process in a process group of its own, so that it ends with every child it made (the game
        under valgrind, a message box of the game); it is ended when the run ends."""
        proc = subprocess.Popen(args, start_new_session=True, **kwargs)
        self.procs.append(proc)
        return proc

    def display(self, n, size="1024x768"):
        """A virtual display of `size` pixels (width x height); the game's window is enlarged on large ones."""
        lock = "/tmp/.X%d-lock" % n
        holder = _lock_holder(lock)
        if holder:
            self.stop("display :%d is free (process %d holds it)" % (n, holder))
        for f in (lock, "/tmp/.X11-unix/X%d" % n):
            if os.path.exists(f):
                os.remove(f)
        log = open(os.path.join(self.out, "xvfb%d.log" % n), "w")
        # Without -noreset the server resets whenever its last client leaves, and drops a connection that
        # arrives in that moment: a game starting while xdotool polls would then fail to reach the display.
        server = self.spawn(["Xvfb", ":%d" % n, "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"],
                            stdout=log, stderr=subprocess.STDOUT)
        self.servers.append(server)
        env = dict(os.environ, DISPLAY=":%d" % n)
        for _ in range(100):
            if server.poll() is not None:
                break
            if subprocess.run(["xdpyinfo"], env=env, capture_output=True, timeout=30).returncode == 0:
                return n
            time.sleep(0.1)
        self.stop("display :%d started (its log: %s)%s" % (n, log.name, _tail(log.name)))

    def game(self, display, name, workdir=ROOT, wrapper=(), pace=1.0, timeout=10, env=None):
        """A game that has opened its window; one that does not stops the run with what it printed."""
        g = Game(self, display, name, workdir, wrapper, pace, env)
        if not g.window(timeout):
            state = "is still running" if g.proc.poll() is None else "ended with status %s" % g.proc.returncode
            self.stop("%s opened its window within %d s (it %s)" % (name, timeout, state))
        time.sleep(1.0)
        return g

    def check(self, ok, what):
        print(("ok: " if ok else "FAIL: ") + what, flush=True)
        if not ok:
            self.fails += 1
            self._show_games()
        return ok

    def equal(self, got, want, what):
        return self.check(got == want, "%s: got %s, want %s" % (what, got, want))

    def stop(self, what):
        """A check that the rest of the test cannot go on without has failed: report it and end the run."""
        self.check(False, what)
        self.finish()

    def finish(self):
        self.end_all()
        print(("PASS " if self.fails == 0 else "FAILED ") + self.name, flush=True)
        sys.exit(0 if self.fails == 0 else 1)

    def end_all(self):
        """End every process the run started, games and helpers first, then the displays; once."""
        if self.ended:
            return
        self.ended = True
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN)
        servers = [p for p in self.procs if p in self.servers]
        for group in ([p for p in self.procs if p not in servers], servers):
            for p in group:
                _signal_group(p, signal.SIGTERM)
                _signal_group(p, signal.SIGCONT)   # a stopped process takes SIGTERM only once it runs again
            deadline = time.time() + 3
            for p in group:
                try:
                    p.wait(max(0.1, deadline - time.time()))
                except subprocess.TimeoutExpired:
                    pass
                # The group may outlive its leader (a message box whose game has ended).
                _signal_group(p, signal.SIGKILL)
                p.wait()

    def _show_games(self):
        """What a failed check saw: each game's screen and the end of its log."""
        for i, g in enumerate(self.games):
            if g.proc.poll() is None:
                path = os.path.join(self.out, "failed%d_%s.png" % (self.fails, g.name))
                shot = subprocess.run(["import", "-window", "root", path], env=g.env, capture_output=True,
                                      timeout=60)
                print("  screen of %s: %s" % (g.name, path if shot.returncode == 0 else "none (display gone)"))
            else:
                print("  %s has ended with status %s" % (g.name, g.proc.returncode))
            print("  log of %s: %s%s" % (g.name, g.log.name, _tail(g.log.name)), flush=True)

    def _on_signal(self, signum, frame):
        self.stop("the test ran to its end (stopped by %s)" % signal.Signals(signum).name)

    def _on_error(self, kind, error, tb):
        """An error in the test itself: one line naming it and the test's line, the full trace in a file."""
        if issubclass(kind, SystemExit):
            return
        frames = traceback.extract_tb(tb)
        script = os.path.realpath(sys.argv[0])
        here = [f for f in frames if os.path.realpath(f.filename) == script] or frames
        trace = os.path.join(self.out, "error.txt")
        with open(trace, "w") as f:
            f.write("".join(traceback.format_exception(kind, error, tb)))
        self.fails += 1
        print("FAIL: the test stopped on %s: %s (%s line %d; trace in %s)"
              % (kind.__name__, error, os.path.basename(here[-1].filename), here[-1].lineno, trace), flush=True)
        self._show_games()
        self.end_all()
        print("FAILED " + self.name, flush=True)


def _signal_group(proc, sig):
    try:
        os.killpg(proc.pid, sig)
    except (ProcessLookupError, PermissionError):
        pass


def _lock_holder(lock):
    """The process that holds a display's lock file, or None when the file is missing or left by a dead one."""
    try:
        with open(lock) as f:
            pid = int(f.read().strip())
        os.kill(pid, 0)
    except PermissionError:
        pass            # alive, but another user's
    except (OSError, ValueError):
        return None
    return pid


def _tail(path, lines=5):
    try:
        with open(path, errors="replace") as f:
            last = f.read().splitlines()[-lines:]
    except OSError:
        return " (missing)"
    return "".join("\n    | " + line for line in last) if last else " (empty)"
