"""The main menu as a player sees it: the dialog, the name input and Exit at their places; a typed name brings
Start; Exit ends the program cleanly; a missing data file stops the start with a message naming it, and a display
that cannot be reached with a message naming the display."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

from e2e import EDGE, FACE, ROOT, Game, Image, Run

run = Run("menu")
D = run.display(91)
g = run.game(D, "menu")

s = g.shot("menu")
bg = Image(os.path.join(ROOT, "data", "menu[bg].png"))
run.equal(s.at(212, 162), bg.at(12, 12), "dialog background drawn at (200, 150)")
run.equal(s.at(325, 215), EDGE, "Name input outline")
run.equal(s.at(470, 220), FACE, "Name input face")
run.equal(s.at(325, 305), EDGE, "Exit outline")
run.equal(s.at(330, 310), FACE, "Exit face")
run.check(s.at(330, 270) != FACE, "no Start before a name is typed")
label = s.region(335, 227, 375, 243)
run.check(min(sum(p) for p in label) < 150, "the label is drawn in dark ink on the input")

g.enter_name("Ahab")
n = g.shot("named")
run.equal(n.at(330, 270), FACE, "Start appears once a name is typed")
run.check(s.region(380, 222, 465, 248) != n.region(380, 222, 465, 248), "the typed name is shown")

# Exit, clicked while the game is stopped as a busy machine can stop it for a moment: the press and the release
# both arrive before the game samples the button again, and the click still counts.
os.kill(g.proc.pid, signal.SIGSTOP)
g.click(400, 320)
os.kill(g.proc.pid, signal.SIGCONT)
run.equal(g.wait_exit(10), 0, "Exit, clicked while the game was held up, ends the program with status 0")

# The window's close button quits cleanly, from the menu and from the middle of a game.
c = run.game(D, "closed_in_menu")
c.close_window()
run.equal(c.wait_exit(10), 0, "the close button in the main menu ends the program with status 0")
c = run.game(D, "closed_in_play")
c.host("Ishmael")
c.click(725, 462)  # Fish: the report is a modal screen of its own
c.close_window()
run.equal(c.wait_exit(10), 0, "the close button over the fishing report ends the program with status 0")

# A missing image stops the start with a message naming it, and a non-zero status.
tmp = tempfile.mkdtemp()
shutil.copytree(os.path.join(ROOT, "data"), os.path.join(tmp, "data"))
os.remove(os.path.join(tmp, "data", "cursor.bmp"))


def start_without_cursor():
    b = Game(run, D, "broken", workdir=tmp)
    deadline = time.time() + 10
    while time.time() < deadline and b.proc.poll() is None:
        # The message box is a separate small window; a player closes it with Enter.
        box = b.xdo("search", "--class", "xmessage").stdout.split()
        if box:
            time.sleep(0.3)
            b.xdo("key", "--window", box[0], "Return")
        time.sleep(0.2)
    return b


b = start_without_cursor()
status = b.wait_exit(5)
run.check(status not in (None, 0), "a missing file ends the start with a non-zero status (%s)" % status)
run.check("data/cursor.bmp" in b.output(), "the message names data/cursor.bmp: %r" % b.output())
shutil.rmtree(tmp)

# A display that nobody serves: the start gives up after its tries and says which display it could not reach.
n = Game(run, 90, "no_display")
run.equal(n.wait_exit(20), 1, "a start without a display server ends with status 1")
run.equal(n.output(), 'tidewater: Could not start the graphics library: the display ":90" did not accept a '
          'connection.\n', "the message names the display")

run.finish()
