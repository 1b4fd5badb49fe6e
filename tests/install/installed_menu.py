"""The installed game, started the way its menu entry starts it and from a folder that holds no data/, opens the
main menu drawn from the installed pictures and fonts, and Exit ends it cleanly.

Usage: installed_menu.py PREFIX   (a folder that `cmake --install` filled)
"""
import os
import shlex
import shutil
import signal
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402
from e2e import EDGE, FACE, Image, Run  # noqa: E402

prefix = os.path.abspath(sys.argv[1])
desktop = os.path.join(prefix, "share", "applications", "tidewater.desktop")
with open(desktop) as f:
    command = [line.split("=", 1)[1].strip() for line in f if line.startswith("Exec=")][0]

# The entry names the installed executable by its full path (quoted: the test's prefix holds a space).
e2e.GAME = shlex.split(command)[0]
elsewhere = tempfile.mkdtemp(prefix="tidewater-elsewhere-")

run = Run("installed")


def stopped(*_):
    """A time-out's SIGTERM fails the test and still ends the display and the game, through `finally` below."""
    run.check(False, "the test ran to its end: stopped by SIGTERM")
    sys.exit(1)


signal.signal(signal.SIGTERM, stopped)
try:
    D = run.display(95)
    g = run.game(D, "installed", workdir=elsewhere)
    exe = os.readlink("/proc/%d/exe" % g.proc.pid)
    run.equal(exe, os.path.join(prefix, "games", "tidewater"), "the menu entry's command runs the installed game")
    run.check(not os.path.exists(os.path.join(elsewhere, "data")), "no data/ in the folder the game started in")

    s = g.shot("menu")
    bg = Image(os.path.join(prefix, "share", "games", "tidewater", "menu[bg].png"))
    run.equal(s.at(212, 162), bg.at(12, 12), "the installed dialog background drawn at (200, 150)")
    run.equal(s.at(325, 215), EDGE, "Name input outline")
    run.equal(s.at(470, 220), FACE, "Name input face")
    run.equal(s.at(330, 310), FACE, "Exit face")
    label = s.region(335, 227, 375, 243)
    run.check(min(sum(p) for p in label) < 150, "the installed font draws the input's label in dark ink")

    g.click(400, 320)  # Exit
    run.equal(g.wait_exit(10), 0, "Exit ends the installed game with status 0")
    print("screenshot: %s" % s.path)
except Exception as e:  # a broken step still ends every display and game
    run.check(False, "the test ran to its end: %r" % e)
finally:
    shutil.rmtree(elsewhere, ignore_errors=True)
    run.finish()
