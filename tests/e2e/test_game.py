"""A whole game through the real program on three virtual displays, with a scripted fourth player.

The host and two clients join through the menus; a scripted player joins over the network like any client and
reports every message it receives, which tells the test where every ship and the whale are. The host fishes,
sails to the nearest port and sells the catch; the clients move; turns pass around the table; every screen
agrees on the world and the top bar at each check. At the end the scripted player, whose ship is a new one far
from the whale, claims a capture: the host holds it to the rules and turns it away, no screen shows a victory and
the game goes on; the window's close button then ends each program. (A capture that the rules allow is shown on
every machine by the loopback tests of the victory screen and of the computer captains.)"""
import os
import time

from e2e import EDGE, FACE, ROOT, VIEWS, Bot, Image, Run, by_own_ship, dist

PORTS = [(7, 0), (7, 14), (0, 7), (14, 7)]
PRICES = [4, 10, 15, 8]

def water_or_port(x, y):
    return (x, y) in PORTS or (1 <= x <= 13 and 1 <= y <= 13)


run = Run("game")
host = run.game(run.display(94), "host")
host.host("Ahab")
stubb = run.game(run.display(95), "stubb")
stubb.join("Stubb")
time.sleep(1.0)
flask = run.game(run.display(96), "flask")
flask.join("Flask")
time.sleep(1.0)
bot = Bot(run)
run.check(bot.until(lambda: len(bot.ships) == 4 and bot.turn is not None and
                    all("gold" in s for s in bot.ships.values())), "the scripted player joined a game of four")
players = {0: host, 1: stubb, 2: flask}
run.equal([bot.names.get(i) for i in range(4)], ["Ahab", "Stubb", "Flask", "Bot"], "the roster in joining order")
run.equal(bot.id, 3, "the scripted player's index")

def scroll(game, view):
    game.scroll_to(view)


def click_tile(game, tile):
    """Scroll so the tile shows in the map area and click its middle."""
    for view in VIEWS:
        x1, y1 = max(tile[0] * 64 - view[0], 1), max(tile[1] * 64 - view[1], 33)
        x2, y2 = min(tile[0] * 64 + 63 - view[0], 626), min(tile[1] * 64 + 63 - view[1], 599)
        if x2 - x1 >= 20 and y2 - y1 >= 20:
            scroll(game, view)
            game.click((x1 + x2) // 2, (y1 + y2) // 2)
            return
    raise AssertionError("tile %s never shows" % (tile,))


def same_world(label):
    """Every screen shows the same sea at every view and the same top bar; where the screens differ, it is the
    reach overlay: green on the mover's screen, orange on the others, or by either screen's own ship."""
    shots = {}
    for view in VIEWS:
        for i, g in players.items():
            scroll(g, view)
            g.hover(20, 300)
            g.hover(700, 300)
            shots[(i, view)] = g.shot("%s_%d_%d_%d" % (label, i, view[0], view[1]))
    ok = True
    for view in VIEWS:
        ref = shots[(0, view)]
        for i in (1, 2):
            other = shots[(i, view)]
            ok = ok and ref.region(5, 5, 450, 27) == other.region(5, 5, 450, 27)
            # Which of the two screens belongs to the player to move, and so shows the reach in green.
            green = ref if bot.turn == 0 else other if bot.turn == i else None
            own = {(bot.ship(j)["x"], bot.ship(j)["y"]) for j in (0, i)}
            for y in range(33, 600, 3):
                for x in range(0, 627, 3):
                    a, b = ref.at(x, y), other.at(x, y)
                    if a == b or by_own_ship(x, y, view, own):
                        continue
                    g, o = (a, b) if green is ref else (b, a)
                    # Under a name's translucent plate the overlay shows faintly: as green or as orange at least.
                    if green is None or not (g[1] >= o[1] and o[0] >= g[0] and g[2] == o[2]):
                        ok = False
    run.check(ok, "%s: every screen shows the same sea and the same top bar" % label)
    for g in players.values():
        scroll(g, VIEWS[0])


def end_turn(i):
    before = bot.nr
    if i == 3:
        bot.send("end")
    else:
        players[i].click(725, 572)
    run.check(bot.until(lambda: bot.nr == before + 1 and bot.turn == (i + 1) % 4),
              "player %d ended the turn (turn number %s)" % (i, bot.nr))


def free(tile, mover):
    return water_or_port(*tile) and tile != bot.whale and \
        all((s["x"], s["y"]) != tile for j, s in bot.ships.items() if j != mover)


def step_towards(i, goal):
    s = bot.ship(i)
    here = (s["x"], s["y"])
    options = [(x, y) for x in range(15) for y in range(15)
               if 1 <= dist(here, (x, y)) <= s["ap"] and free((x, y), i)]
    if not options:
        return False
    target = min(options, key=lambda t: (dist(t, goal), dist(here, t)))
    if dist(target, goal) >= dist(here, goal):
        return False
    click_tile(players[i], target)
    moved = bot.until(lambda: (bot.ship(i)["x"], bot.ship(i)["y"]) == target)
    run.check(moved, "player %d moved to %s" % (i, target))
    return moved


# The host fishes where it starts, and the report shows at its place.
run.equal(bot.turn, 0, "the host moves first")
host.click(725, 462)  # Fish
report = host.shot("fishing_report")
bg = Image(os.path.join(ROOT, "data", "menu[bg].png"))
run.equal(report.at(125, 162), bg.at(12, 12), "the fishing report's dialog at (113, 150)")
run.equal(report.at(263, 360), EDGE, "the fishing report's OK outline at (263, 360)")
run.equal(report.at(268, 365), FACE, "the fishing report's OK face")
run.check(min(sum(p) for p in report.region(153, 212, 300, 230)) < 100, "the report's first line is written")
host.click(313, 375)  # OK
run.check(bot.until(lambda: bot.ship(0)["ap"] == 0), "the catch reached the others with no action points left")
catch = [bot.ship(0)[k] for k in ("small", "large", "huge", "other")]
run.equal(bot.ship(0)["cargo"], sum(catch), "the hold holds the catch")
end_turn(0)

# Each client moves one tile and ends the turn; the scripted player ends its turn.
for i in (1, 2):
    s = bot.ship(i)
    here = (s["x"], s["y"])
    target = next(t for t in ((here[0] + 1, here[1]), (here[0] - 1, here[1]), (here[0], here[1] + 1),
                              (here[0], here[1] - 1)) if free(t, i) and t not in PORTS)
    click_tile(players[i], target)
    run.check(bot.until(lambda: (bot.ship(i)["x"], bot.ship(i)["y"]) == target), "player %d moved" % i)
    end_turn(i)
end_turn(3)
same_world("after_first_round")

# The host sails to the nearest port, two tiles a turn, while the others pass.
s = bot.ship(0)
port = min(PORTS, key=lambda p: dist((s["x"], s["y"]), p))
for _ in range(8):
    if (bot.ship(0)["x"], bot.ship(0)["y"]) == port:
        break
    while bot.ship(0)["ap"] > 0 and (bot.ship(0)["x"], bot.ship(0)["y"]) != port:
        if not step_towards(0, port):
            break
    if (bot.ship(0)["x"], bot.ship(0)["y"]) == port:
        break
    for i in (0, 1, 2, 3):
        end_turn(i)
run.equal((bot.ship(0)["x"], bot.ship(0)["y"]), port, "the host reached the port")

# The port screen, and the sale of every kind in the hold.
host.hover(700, 300)
host.click(725, 462)  # Enter Port
ps = host.shot("port_screen")
bg2 = Image(os.path.join(ROOT, "data", "menu[bg2].png"))
run.equal(ps.at(125, 77), bg2.at(12, 12), "the port screen's background at (113, 65)")
for j, name in enumerate(("sfish", "lfish", "hfish", "ofish")):
    icon = Image(os.path.join(ROOT, "data", name + ".bmp"))
    run.equal(ps.at(173 + 50 * j + 20, 150 + 20), icon.at(20, 20), "fish icon %d at (%d, 150)" % (j, 173 + 50 * j))
    run.equal(ps.at(173 + 50 * j + 1, 191), EDGE, "count box %d" % j)
shop = Image(os.path.join(ROOT, "data", "buy_size.bmp"))
harpoon = Image(os.path.join(ROOT, "data", "buy_harpoon.bmp"))
run.equal(ps.at(178, 225), shop.at(5, 5), "the size offer at (173, 220)")
run.equal(ps.at(268, 225), harpoon.at(5, 5), "the harpoon offer at (263, 220)")
run.equal(ps.at(263 + 40, 220 + 30), harpoon.at(40, 30), "the harpoon offer shows its own icon")
run.equal(ps.at(268, 475), FACE, "the port screen's OK at (263, 470)")
gold = bot.ship(0)["gold"]
for j in range(4):
    host.click(173 + 50 * j + 20, 170)
host.hover(500, 420)
note = host.shot("port_after_sale")
host.click(313, 485)  # OK
want = gold + sum(c * p for c, p in zip(catch, PRICES))
run.check(bot.until(lambda: bot.ship(0)["gold"] == want and bot.ship(0)["cargo"] == 0),
          "the sale reached the others: gold %d, want %d" % (bot.ship(0)["gold"], want))
same_world("after_the_sale")

# Around the table to the scripted player, which claims a capture its ship cannot have made.
while bot.turn != 3:
    end_turn(bot.turn)
bot.send("won")
time.sleep(1.5)
for i, g in players.items():
    v = g.shot("no_victory_%d" % i)
    run.check(v.at(212, 162) != bg.at(12, 12),
              "player %d: no victory screen for a capture the rules do not allow" % i)
    run.equal(g.wait_exit(0.1), None, "player %d: the game goes on" % i)
same_world("after_the_false_capture")
for i, g in players.items():
    g.close_window()
    run.equal(g.wait_exit(10), 0, "player %d: the window's close button ends the program" % i)
bot.send("quit")
run.finish()
