#!/usr/bin/env python3
"""Takes the README's pictures from the real game under Xvfb, with the end-to-end tests' harness: the game list as
a joiner sees it (docs/games.png), the port screen after a catch (docs/port.png), and a table of five named ships
with one hovered (docs/ships.png). Run it inside scripts/isolated.sh after building build/release; it writes the
pictures into docs/ and says where. Look at each before committing it."""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e import ROOT, VIEWS, Bot, Run, dist  # noqa: E402

PORTS = [(7, 0), (7, 14), (0, 7), (14, 7)]
DOCS = os.path.join(ROOT, "docs")

run = Run("readme_shots")


def keep(shot, name):
    """Copies a screenshot of the run into docs/."""
    path = os.path.join(DOCS, name)
    shutil.copyfile(shot.path, path)
    print("wrote", path, flush=True)


def water_or_port(x, y):
    return (x, y) in PORTS or (1 <= x <= 13 and 1 <= y <= 13)


def on_screen(tile, view):
    return tile[0] * 64 - view[0], tile[1] * 64 - view[1]


def whole(tile, view):
    x, y = on_screen(tile, view)
    return x >= 0 and x + 63 <= 626 and y >= 33 and y + 63 <= 599


def click_tile(game, tile):
    for view in VIEWS:
        x1, y1 = max(tile[0] * 64 - view[0], 1), max(tile[1] * 64 - view[1], 33)
        x2, y2 = min(tile[0] * 64 + 63 - view[0], 626), min(tile[1] * 64 + 63 - view[1], 599)
        if x2 - x1 >= 20 and y2 - y1 >= 20:
            game.scroll_to(view)
            game.click((x1 + x2) // 2, (y1 + y2) // 2)
            return view
    raise AssertionError("tile %s never shows" % (tile,))


host = run.game(run.display(86), "host")
host.host("Ahab")

# The game list, as a second player on another machine sees it before joining.
joiner = run.game(run.display(87), "joiner")
joiner.enter_name("Stubb")
joiner.click(400, 280)  # Start
joiner.click(400, 320)  # Client
time.sleep(3.0)
joiner.hover(560, 560)
keep(joiner.shot("games"), "games.png")
joiner.close_window()
joiner.wait_exit(10)

# A scripted player joins, so that the test knows where every ship is, and passes its turns.
stubb = Bot(run, "Stubb")
run.check(stubb.until(lambda: stubb.id == 1 and "gold" in stubb.ships.get(0, {}), 10), "Stubb joined")


def host_ship():
    s = stubb.ships[0]
    return (s["x"], s["y"])


def end_round():
    host.click(725, 572)
    stubb.until(lambda: stubb.turn == 1, 5)
    stubb.send("end")
    stubb.until(lambda: stubb.turn == 0 and stubb.ships[0]["ap"] > 0, 5)
    time.sleep(0.3)


# The host fishes once, then sails to the nearest port.
host.hover(700, 300)
host.click(725, 462)  # Fish
time.sleep(0.5)
host.click(313, 375)  # OK
stubb.until(lambda: stubb.ships[0]["ap"] == 0, 5)
end_round()
port = min(PORTS, key=lambda p: dist(host_ship(), p))
for _ in range(10):
    while host_ship() != port and stubb.ships[0]["ap"] > 0:
        here = host_ship()
        others = {(s["x"], s["y"]) for i, s in stubb.ships.items() if i != 0 and "x" in s}
        options = [(x, y) for x in range(15) for y in range(15)
                   if 1 <= dist(here, (x, y)) <= stubb.ships[0]["ap"] and water_or_port(x, y)
                   and (x, y) not in others and (x, y) != stubb.whale]
        target = min(options, key=lambda t: (dist(t, port), dist(here, t)))
        if dist(target, port) >= dist(here, port):
            break
        click_tile(host, target)
        stubb.until(lambda: host_ship() == target, 5)
    if host_ship() == port:
        break
    end_round()
run.equal(host_ship(), port, "the host reached the port")
host.hover(700, 300)
host.click(725, 462)  # Enter Port
host.hover(440, 300)  # on the parchment, clear of the icons and their price notes
keep(host.shot("port"), "port.png")
host.click(313, 485)  # OK

# Three more scripted players join and bring their ships beside the host's.
bots = [stubb]
for i, name in enumerate(("Queequeg", "Starbuck", "Flask"), start=2):
    b = Bot(run, name)
    run.check(b.until(lambda: b.id == i and "gold" in b.ships.get(i, {}), 10), "%s joined" % name)
    bots.append(b)
home = host_ship()
# A port on the top row lies partly under the top bar: the view that shows the most of it.
view = max(VIEWS, key=lambda v: (whole(home, v), -abs(on_screen(home, v)[0] - 280) - abs(on_screen(home, v)[1] - 300)))
taken = {home, stubb.whale} | {(s["x"], s["y"]) for i, s in stubb.ships.items() if "x" in s and i != 0}
near = sorted(((x, y) for x in range(1, 14) for y in range(1, 14)
               if 1 <= dist(home, (x, y)) <= 2 and (x, y) not in taken and whole((x, y), view)),
              key=lambda t: (dist(t, home), t))
for b, (x, y) in zip(bots, near):
    b.send("ship %d %d %d" % (x, y, b.ships[b.id]["gold"]))
time.sleep(1.5)
host.scroll_to(view)
qx, qy = on_screen(near[0], view)
host.hover(qx + 20, qy + 12)
keep(host.shot("ships"), "ships.png")
for b in bots:
    b.send("quit")
run.finish()
