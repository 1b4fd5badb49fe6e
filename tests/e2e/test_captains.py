"""Computer captains through the real program: the host adds two through Escape's menu, their names show on the
sea, and after the host's End Turn both play and the turn comes back to the host within 10 s. A scripted player
at the table tells where every ship lies and ends its own turns. A third captain fills the table for a picture
of a game in progress (three_captains.png in the test's output folder)."""
import time

from e2e import EDGE, FACE, VIEWS, Bot, Run

YOUR_TURN = "Tidewater - your turn"


def on_screen(tile, view):
    return tile[0] * 64 - view[0], tile[1] * 64 - view[1]


def whole(tile, view):
    """Whether the whole tile lies on the visible sea: below the top bar, left of the panel."""
    x, y = on_screen(tile, view)
    return x >= 0 and x + 63 <= 626 and y >= 33 and y + 63 <= 599


def label_ink(shot, tile, view):
    """White pixels in the rows of the name's plate at the bottom of the ship's tile."""
    x, y = on_screen(tile, view)
    return sum(1 for p in shot.region(x + 2, y + 54, x + 61, y + 60) if min(p) >= 200)


def add_computer(what):
    """Escape's menu, then "Add Computer"; the menu closes and play goes on."""
    host.key("Escape")
    time.sleep(0.5)
    menu = host.shot("menu_" + what)
    run.equal(menu.at(330, 360), FACE, "%s: Add Computer's face in the menu" % what)
    run.equal(menu.at(325, 360), EDGE, "%s: Add Computer's outline at x = 325" % what)
    run.equal(menu.at(475, 360), EDGE, "%s: Add Computer's outline at x = 475" % what)
    host.click(400, 360)
    time.sleep(0.5)
    run.check(host.grab().at(330, 360) != FACE, "%s: the menu closed" % what)


def wait_for_host_turn(seconds):
    """Ends the scripted player's turn whenever it comes; true once the host holds the turn again."""
    end = time.time() + seconds
    while time.time() < end:
        bot.pump(0.05)
        if bot.turn == bot.id:
            bot.send("end")
            bot.until(lambda: bot.turn != bot.id, 2)
        if host.title() == YOUR_TURN and bot.turn == 0:
            return True
    return False


run = Run("captains")
host = run.game(run.display(86), "host")
host.host("Ahab")
alone = host.shot("alone")
status_ink = sum(1 for p in alone.region(460, 17, 620, 30) if sum(p) < 150)
run.check(status_ink >= 30, "a host alone has a second line in the status area (%d dark pixels)" % status_ink)
add_computer("first")
add_computer("second")

# The scripted player joins as the fourth ship and hears the whole roster.
bot = Bot(run, "Ishmael")
run.check(bot.until(lambda: bot.id == 3 and len(bot.names) == 4 and
                    all("gold" in bot.ships.get(i, {}) for i in range(4)), 10), "Ishmael joined as the fourth ship")
names = [bot.names.get(i, "") for i in range(4)]
run.check(all(n.endswith("(AI)") for n in names[1:3]), "ships 1 and 2 are captains: %s" % names)

# Each captain's name on the sea, at a view that shows its whole tile.
for i in (1, 2):
    tile = (bot.ships[i]["x"], bot.ships[i]["y"])
    view = next(v for v in VIEWS if whole(tile, v))
    host.scroll_to(view)
    host.hover(700, 500)
    sea = host.shot("captain_%d" % i)
    ink = label_ink(sea, tile, view)
    run.check(ink >= 15, "%s's name shows on its ship at %s (%d pixels)" % (names[i], tile, ink))

# The host's End Turn: both captains play, the scripted player ends its turn, and the turn is the host's again.
run.equal(host.title(), YOUR_TURN, "the host holds the turn")
started = time.time()
host.click(725, 575)
run.check(bot.until(lambda: bot.turn == 1, 3), "the first captain holds the turn after the host's End Turn")
moved = wait_for_host_turn(10)
took = time.time() - started
run.check(moved and took <= 10, "the turn came back to the host in %.1f s" % took)
run.check(bot.nr is not None and bot.nr >= 5, "four turns were played (turn number %s)" % bot.nr)

# A third captain, then rounds until one view shows every captain's ship (or at most eight rounds).
add_computer("third")
run.check(bot.until(lambda: len(bot.names) == 5, 5), "the third captain is announced to the table")
for _ in range(8):
    host.click(725, 575)
    run.check(wait_for_host_turn(25), "a round of the table comes back to the host")
    bot.pump(0.5)
    captains = [(bot.ships[i]["x"], bot.ships[i]["y"]) for i in (1, 2, 4)]
    view = max(VIEWS, key=lambda v: sum(1 for t in captains if whole(t, v)))
    if all(whole(t, view) for t in captains):
        break
host.scroll_to(view)
host.hover(700, 500)
host.shot("three_captains")
run.finish()
