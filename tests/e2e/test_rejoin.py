"""A player closes the game window and comes back under the same name to the same ship.

The host and a client play through the menus; a scripted player joins too and reports every message, which
tells the test where the ships are. The client fishes, sails to the nearest port and sells its catch, so that
its gold is its own. Then its window is closed with the close button, the host passes its turn, and the game is
started again on the same display and joins with the same name: the roster keeps three ships, the client's top
bar shows its old gold when its turn comes, and both screens agree on the sea and where its ship lies."""
import os
import queue
import subprocess
import threading
import time

from e2e import OWN, VIEWS, Run, by_own_ship, dist

BOT = os.environ.get("TIDEWATER_BOT", os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..",
                                                   "build", "release", "scripted_player"))
PORTS = [(7, 0), (7, 14), (0, 7), (14, 7)]
END_TURN, FISH_OR_PORT, REPORT_OK, PORT_OK = (725, 572), (725, 462), (313, 375), (313, 485)
GOLD_TEXT = (255, 5, 450, 27)    # "Gold: N" in the top bar
TOP_BAR = (5, 5, 450, 27)        # whose turn, the turn number and the gold


class Observer:
    """The scripted player: what it has heard of the roster, the ships and the turn."""

    def __init__(self, run, name):
        self.log = open(os.path.join(run.out, "bot.log"), "w")
        # Started through the run, so it is ended with the games whatever happens.
        self.proc = run.spawn([BOT, name], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.names, self.ships = {}, {}
        self.turn = self.nr = self.whale = None
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.log.write(line)
            self.log.flush()
            self.lines.put(line.split())

    def _take(self, w):
        if w[0] == "info":
            self.names[int(w[1])] = w[4]
            self.ships.setdefault(int(w[1]), {}).update(x=int(w[2]), y=int(w[3]))
        elif w[0] == "ship":
            keys = ["x", "y", "size", "ap", "gold", "harpoons", "small", "large", "huge", "other", "cargo"]
            self.ships.setdefault(int(w[1]), {}).update(zip(keys, map(int, w[2:])))
        elif w[0] == "turn" or w[:2] == ["sent", "turn"]:
            w = w[1:] if w[0] == "sent" else w
            self.turn, self.nr = int(w[1]), int(w[2])
            if len(w) > 4:
                self.whale = (int(w[3]), int(w[4]))

    def until(self, cond, seconds=8.0):
        end = time.time() + seconds
        while True:
            try:
                self._take(self.lines.get(timeout=0.05))
            except queue.Empty:
                pass
            if cond():
                return True
            if time.time() >= end:
                return False

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def at(self, i):
        return self.ships[i]["x"], self.ships[i]["y"]


def view_showing(tile):
    """A scroll position at a corner of the range where the tile shows whole enough to click, and its box."""
    for view in VIEWS:
        x1, y1 = max(tile[0] * 64 - view[0], 1), max(tile[1] * 64 - view[1], 33)
        x2, y2 = min(tile[0] * 64 + 63 - view[0], 626), min(tile[1] * 64 + 63 - view[1], 599)
        if x2 - x1 >= 20 and y2 - y1 >= 20:
            return view, (x1, y1, x2, y2)
    raise AssertionError("tile %s never shows" % (tile,))


run = Run("rejoin")
host = run.game(run.display(97), "host")
host.host("Ahab")
client = run.game(run.display(98), "client")
client.join("Flask")
time.sleep(1.0)
bot = Observer(run, "Bot")
players = {0: host, 1: client}


def end_turn(i):
    """Player i ends its turn; the turn goes to the next player in the game."""
    before = bot.nr
    if i not in players and i != 2:
        raise AssertionError("the turn is with ship %d, which nobody in this test plays" % i)
    if i == 2:
        bot.send("end")
    else:
        players[i].click(*END_TURN)
    ended = run.check(bot.until(lambda: bot.nr is not None and bot.nr > before and bot.turn != i),
                      "player %d ended the turn" % i)
    time.sleep(0.5)   # the games draw the new turn a few frames after the scripted player has heard of it
    return ended


def around_to(i):
    """The others end their turns until player i holds the turn."""
    for _ in range(4):
        if bot.turn == i:
            return True
        if not end_turn(bot.turn):
            break
    return run.check(bot.turn == i, "the turn came to player %d" % i)


def step_towards(goal):
    """The client moves its ship one click nearer the goal within its action points."""
    s = bot.ships[1]
    here = (s["x"], s["y"])
    taken = {bot.at(j) for j in bot.ships if j != 1} | {bot.whale}
    options = [(x, y) for x in range(15) for y in range(15)
               if 1 <= dist(here, (x, y)) <= s["ap"] and (x, y) not in taken and
               ((x, y) in PORTS or (1 <= x <= 13 and 1 <= y <= 13))]
    if not options:
        return False
    target = min(options, key=lambda t: (dist(t, goal), dist(here, t)))
    if dist(target, goal) >= dist(here, goal):
        return False
    view, (x1, y1, x2, y2) = view_showing(target)
    client.scroll_to(view)
    client.click((x1 + x2) // 2, (y1 + y2) // 2)
    return run.check(bot.until(lambda: bot.at(1) == target), "the client sailed to %s" % (target,))



def scenario():
    run.check(bot.until(lambda: len(bot.ships) == 3 and bot.turn is not None and
                        all("gold" in s for s in bot.ships.values())), "the scripted player joined a game of three")
    run.equal([bot.names.get(i) for i in range(3)], ["Ahab", "Flask", "Bot"], "the roster in joining order")
    # The client fishes until it has a catch, then sails to the nearest port and sells it.
    for _ in range(3):
        around_to(1)
        client.hover(700, 300)
        client.click(*FISH_OR_PORT)
        client.click(*REPORT_OK)
        run.check(bot.until(lambda: bot.ships[1]["ap"] == 0), "the catch reached the others")
        if bot.ships[1]["cargo"] > 0:
            break
        end_turn(1)
    port = min(PORTS, key=lambda p: dist(bot.at(1), p))
    for _ in range(10):
        if bot.at(1) == port:
            break
        end_turn(1)
        around_to(1)
        bot.ships[1]["ap"] = 2   # the new turn's points, which no message tells the scripted player
        while bot.ships[1]["ap"] > 0 and bot.at(1) != port and step_towards(port):
            pass
    run.equal(bot.at(1), port, "the client reached the port")
    client.hover(700, 300)
    client.click(*FISH_OR_PORT)   # Enter Port
    for j in range(4):
        client.click(173 + 50 * j + 20, 170)
    client.click(*PORT_OK)
    run.check(bot.until(lambda: bot.ships[1]["gold"] > 25 and bot.ships[1]["cargo"] == 0), "the client sold its catch")
    gold = bot.ships[1]["gold"]
    view, _ = view_showing(port)
    host.scroll_to(view)
    host.hover(700, 300)
    gold_before = host.shot("host_before_leaving").region(*GOLD_TEXT)

    # The window's close button ends the client; the host passes its turn at once.
    client.close_window()
    run.equal(client.wait_exit(10), 0, "the closed client ended with status 0")
    run.check(bot.until(lambda: bot.turn == 2), "the host passed the turn of the player who left")

    # The game is started again on the same display and joins with the same name.
    again = run.game(98, "client_again")
    again.join("Flask")
    time.sleep(1.5)
    bot.until(lambda: False, 1.0)
    run.equal(sorted(bot.names.items()), [(0, "Ahab"), (1, "Flask"), (2, "Bot")], "still three ships, Flask's at 1")
    run.equal((bot.at(1), bot.ships[1]["gold"]), (port, gold), "Flask's ship where it was, with its gold")
    players[1] = again
    around_to(1)
    # The pointer rests on the same tile on both screens, so the hover highlight is at the same place. The point
    # is off every tile's edge line in each of the four views: a pointer on one selects nothing new.
    for g in (host, again):
        g.scroll_to(view)
        g.hover(20, 310)
    time.sleep(0.5)
    h, c = host.shot("host_after_return"), again.shot("client_after_return")
    run.check(c.region(*GOLD_TEXT) == gold_before, "the returning player's top bar shows its old gold (%d)" % gold)
    run.check(c.region(*TOP_BAR) == h.region(*TOP_BAR), "both top bars show the same turn and gold")

    # Both screens show the same sea, the ship in the port included; they differ only in the reach of the ship to
    # move, green on its own screen and orange on the host's, and around each screen's own ship, which only its
    # player sees framed and named in yellow.
    own = {((x + view[0]) // 64, (y + view[1]) // 64) for shot in (c, h)
           for y in range(33, 600) for x in range(627) if shot.at(x, y) == OWN}
    diff = green = 0
    for y in range(33, 600, 2):
        for x in range(0, 627, 2):
            a, b = c.at(x, y), h.at(x, y)
            if a != b and not by_own_ship(x, y, view, own):
                diff += 1
                # Under a name's translucent plate the overlay shows faintly: as green or as orange at least.
                green += a[1] >= b[1] and b[0] >= a[0] and a[2] == b[2]
    run.check(diff > 0 and green == diff, "the screens differ only in the reach overlay (%d of %d)" % (green, diff))
    again.click(*END_TURN)
    run.check(bot.until(lambda: bot.turn == 2), "the returning player ended its turn itself")


# An error on the way is reported by the run, which then ends every game and display.
scenario()
bot.send("quit")
run.finish()
