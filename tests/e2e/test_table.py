"""Playing at a table, through the real program on two displays with two scripted players.

The window's title says "Tidewater - your turn" exactly while that machine's player holds the turn, and follows
the turn around the table; the keys E and F end the turn and fish like their buttons, and do nothing on another
player's turn. The scripted players bring their ships beside the host's: on the host's screen every ship
carries its player's name, the host's own ship wears the yellow frame, and a hovered ship's player is named in
the panel; on the joiner's screen the frame is round the joiner's ship."""
import os
import time

from e2e import OWN, ROOT, VIEWS, WHALE, Bot, Image, Run

YOUR_TURN = "Tidewater - your turn"
PLAIN = "Tidewater"


def wait_titles(want, seconds=5.0):
    """Wait until each game's window has the title wanted for it; returns the titles last read."""
    end = time.time() + seconds
    while True:
        got = {g.name: g.title() for g in want}
        if all(got[g.name] == t for g, t in want.items()) or time.time() >= end:
            return got
        time.sleep(0.2)


def check_titles(want, what):
    got = wait_titles(want)
    run.check(all(got[g.name] == t for g, t in want.items()), "%s: %s" % (what, got))


def on_screen(tile, view):
    return tile[0] * 64 - view[0], tile[1] * 64 - view[1]


def whole(tile, view):
    """Whether the whole tile lies on the visible sea: below the top bar, left of the panel."""
    x, y = on_screen(tile, view)
    return x >= 0 and x + 63 <= 626 and y >= 33 and y + 63 <= 599


def view_showing(tile):
    return next(v for v in VIEWS if whole(tile, v))


def find_on_sea(game, colour, label):
    """The tile whose top left corner is the top left of the largest show of this colour on the game's sea, looked
    for at every corner view: the own ship's frame, or the whale."""
    best = None
    for view in VIEWS:
        game.scroll_to(view)
        game.hover(700, 500)
        shot = game.shot("%s_%d_%d" % (label, view[0], view[1]))
        points = [(x, y) for y in range(33, 600) for x in range(0, 626) if shot.at(x, y) == colour]
        if points and (best is None or len(points) > best[0]):
            x0, y0 = min(p[0] for p in points), min(p[1] for p in points)
            best = (len(points), ((x0 + view[0]) // 64, (y0 + view[1]) // 64))
    return best[1] if best else None


def label_ink(shot, tile, view, bright):
    """Pixels in the text's colour (within the antialiasing's reach) in the rows of the name's plate at the bottom
    of the tile where the ship's picture has no white, so that only the name can be that bright."""
    x, y = on_screen(tile, view)
    return sum(1 for p in shot.region(x + 2, y + 54, x + 61, y + 60) if bright(p))


def white(p):
    return min(p) >= 200


def yellow(p):
    return p[0] >= 200 and p[1] >= 180 and p[2] <= 100


run = Run("table")
host = run.game(run.display(97), "host")
host.host("Ahab")
check_titles({host: YOUR_TURN}, "the host alone holds the turn")

client = run.game(run.display(98), "client")
client.join("Stubb")
time.sleep(1.0)
check_titles({host: YOUR_TURN, client: PLAIN}, "the joiner waits for its turn")

# E on the joiner's screen while the host holds the turn: its End Turn is not shown, so nothing happens.
client.key("e", hold=0.3)
time.sleep(1.0)
check_titles({host: YOUR_TURN, client: PLAIN}, "E does nothing on another player's turn")

# Two scripted players join, one after the other, with their new ships beside the host's: the test finds the host's
# ship by its frame on the host's screen, the joiner's on the joiner's, and the whale, and each join names its place.
home = find_on_sea(host, OWN, "find_home")
mine = find_on_sea(client, OWN, "find_mine")
whale = find_on_sea(host, WHALE, "find_whale")
run.check(home is not None and mine is not None and whale is not None, "the host's and the joiner's ships and the whale")
view = view_showing(home)
taken = {home, mine, whale}
near = sorted(((x, y) for x in range(1, 14) for y in range(1, 14)
               if 1 <= abs(x - home[0]) + abs(y - home[1]) <= 2 and (x, y) not in taken),
              key=lambda t: (abs(t[0] - home[0]) + abs(t[1] - home[1]), t))
near = [t for t in near if whole(t, view)]
queequeg = Bot(run, "Queequeg", near[0])
run.check(queequeg.until(lambda: queequeg.id == 2 and len(queequeg.ships) == 3, 10), "Queequeg joined")
starbuck = Bot(run, "Starbuck", near[1])
run.check(starbuck.until(lambda: starbuck.id == 3 and "gold" in starbuck.ships.get(3, {}), 10) and
          queequeg.until(lambda: len(queequeg.ships) == 4 and all("gold" in s for s in queequeg.ships.values())),
          "Starbuck joined")
ships = queequeg.ships
places = {queequeg: near[0], starbuck: near[1]}
run.check((ships[0]["x"], ships[0]["y"]) == home and (ships[1]["x"], ships[1]["y"]) == mine and
          (ships[3]["x"], ships[3]["y"]) == places[starbuck] and
          (starbuck.ships[2]["x"], starbuck.ships[2]["y"]) == places[queequeg],
          "the scripted ships lie beside the host's, where their joins put them")
time.sleep(0.5)

# The host's sea, with the pointer resting on Queequeg's ship so that the panel names its player.
host.scroll_to(view)
qx, qy = on_screen(places[queequeg], view)
host.hover(qx + 20, qy + 12)
sea = host.shot("named_ships")
hx, hy = on_screen(home, view)
run.equal([sea.at(hx, hy + 30), sea.at(hx + 1, hy + 30), sea.at(hx + 63, hy + 30), sea.at(hx + 32, hy + 63)],
          [OWN] * 4, "the host's own ship wears the yellow frame, bottom edge whole under the name")
for bot in places:
    bx, by = on_screen(places[bot], view)
    run.check(sea.at(bx, by + 30) != OWN and sea.at(bx + 63, by + 30) != OWN, "no frame round %d's ship" % bot.id)
    ink = label_ink(sea, places[bot], view, white)
    run.check(ink >= 15, "a white name on %d's ship (%d pixels)" % (bot.id, ink))
ink = label_ink(sea, home, view, yellow)
run.check(ink >= 15, "the host's own name in yellow (%d pixels)" % ink)
panel_ink = sum(1 for p in sea.region(649, 344, 707, 388) if sum(p) < 200)
run.check(panel_ink >= 20, "the hovered ship's player is named under the helm (%d dark pixels)" % panel_ink)
free = on_screen(near[2], view)
host.hover(free[0] + 32, free[1] + 32)
host.hover(700, 500)
plain = host.shot("nothing_hovered")
run.check(sum(1 for p in plain.region(649, 344, 707, 388) if sum(p) < 200) == 0, "no name without a hovered ship")

# The joiner's screen frames the joiner's own ship, not the host's.
client_view = view_showing(mine)
client.scroll_to(client_view)
# The selection stays on the last tile hovered, which after the join is wherever the menu was clicked. Rest the
# pointer on another tile first so the own frame is seen unlit.
other = next((x, y) for y in range(15) for x in range(15) if (x, y) != mine and whole((x, y), client_view))
ox, oy = on_screen(other, client_view)
client.hover(ox + 32, oy + 32)
client.hover(700, 500)
cs = client.shot("joiner_sea")
cx, cy = on_screen(mine, client_view)
run.equal(cs.at(cx, cy + 30), OWN, "the joiner's own ship wears the frame on the joiner's screen")
if view_showing(home) == client_view:
    x, y = on_screen(home, client_view)
    run.check(cs.at(x, y + 30) != OWN, "the host's ship is not framed on the joiner's screen")

# E ends the host's turn: the titles swap.
host.key("e", hold=0.3)
check_titles({host: PLAIN, client: YOUR_TURN}, "after E on the host, the joiner holds the turn")

# F fishes on the joiner's turn; Enter closes the report.
client.key("f", hold=0.3)
report = client.shot("fishing_report")
bg = Image(os.path.join(ROOT, "data", "menu[bg].png"))
run.equal(report.at(125, 162), bg.at(12, 12), "F opened the fishing report")
client.key("Return", hold=0.3)
run.check(queequeg.until(lambda: ships[1]["ap"] == 0), "the catch reached the others with no points left")

# The turn goes round the table and comes back to the host.
client.key("e", hold=0.3)
check_titles({host: PLAIN, client: PLAIN}, "a scripted player's turn: nobody's window says so")
run.check(queequeg.until(lambda: queequeg.turn == 2), "the turn came to Queequeg")
queequeg.send("end")
run.check(starbuck.until(lambda: starbuck.turn == 3), "Queequeg passed the turn")
starbuck.send("end")
check_titles({host: YOUR_TURN, client: PLAIN}, "back to the host")

run.finish()
