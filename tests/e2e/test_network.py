"""Hosting and joining through the real menus on two virtual displays.

A player hosts alone and the world is drawn; a second player joins by address; both screens then agree on the
roster, the ships, the whale and whose turn it is; the reach overlay is green for the player to move and orange
for the other; when the joiner leaves with Exit, the host plays on."""
import os
import time

from e2e import EDGE, FACE, OWN, ROOT, TOP_BAR, VIEWS, WHALE, Image, Run, by_own_ship

run = Run("network")
host = run.game(run.display(92), "host")
host.host("Ahab")

# The world as the host sees it alone, scrolled to the top left corner (the view starts on the host's ship).
# The pointer rests on a land tile of the left edge, so the highlight is somewhere known, and then over the panel.
host.scroll_to(VIEWS[0])
host.hover(20, 300)
host.hover(700, 300)
w = host.shot("host_alone")
tiles = Image(os.path.join(ROOT, "data", "tileset.bmp"))
panel = Image(os.path.join(ROOT, "data", "menu.png"))
run.equal(w.at(1, 1), TOP_BAR, "top bar")
run.equal(w.at(6, 26), FACE, "turn field of the top bar")
run.equal(w.at(5, 150 + 40), tiles.at(5, 150 - 128), "land tile (0, 2) from the tileset, 40 pixels down")
run.equal(w.at(630, 210), panel.at(3, 210), "side panel image at x 627")
run.equal(w.at(660, 554), EDGE, "End Turn outline")
run.equal(w.at(663, 557), FACE, "End Turn face")


def views(game, label):
    """Screenshots at the four corners of the scroll range, which together show the whole sea."""
    shots = []
    for i, (h, v) in enumerate((("Left", "Up"), ("Right", "Up"), ("Right", "Down"), ("Left", "Down"))):
        game.key(h, hold=0.6)
        game.key(v, hold=0.6)
        game.hover(700, 300)
        shots.append(game.shot("%s_view%d" % (label, i)))
    return shots


alone = views(host, "alone")
run.check(max(s.count(WHALE, 0, 33, 626, 599) for s in alone) >= 1000, "the whale's square is drawn")

# Escape during play brings the menu back with Resume and Exit only; Resume returns to the game.
host.key("Escape", hold=0.3)
m = host.shot("escape_menu")
run.check(m.at(470, 220) != FACE, "no Name input during play")
run.equal(m.at(330, 270), FACE, "Resume in the upper place")
run.equal(m.at(330, 310), FACE, "Exit in the lower place")
host.click(400, 280)
host.hover(700, 300)
run.equal(host.shot("resumed").at(663, 557), FACE, "Resume returns to the game")

# A second player joins through the menus; "Start" needs an address of at least seven characters.
client = run.game(run.display(93), "client")
client.enter_name("Stubb")
client.click(400, 280)   # Start
client.click(400, 320)   # Client
client.click(400, 235)   # the IP input
client.type("127.0.")
run.check(client.shot("six_characters").at(330, 270) != FACE, "no Start with a six-character address")
client.type("0.1")
run.equal(client.shot("seven_characters").at(330, 270), FACE, "Start with a longer address")
client.click(400, 280)
time.sleep(1.5)

for g in (host, client):
    g.key("Left", hold=0.6)
    g.key("Up", hold=0.6)
    g.hover(20, 300)
    g.hover(700, 300)
hv = views(host, "host")
cv = views(client, "client")

bar_h, bar_c = hv[0].region(5, 5, 450, 27), cv[0].region(5, 5, 450, 27)
run.check(bar_h == bar_c, "both top bars name the same player, turn, gold and harpoons")


def whale_pixels(shot, other):
    """The whale's pixels on one screen. Its square reaches a pixel into the next tile, where a player's own ship
    may lie: that player's frame is drawn over it on that screen alone, so neither screen's frame is compared."""
    return set((x, y) for y in range(33, 600) for x in range(627)
               if shot.at(x, y) == WHALE and other.at(x, y) != OWN)


whales_h = [whale_pixels(h, c) for h, c in zip(hv, cv)]
whales_c = [whale_pixels(c, h) for h, c in zip(hv, cv)]
run.check(whales_h == whales_c and any(whales_h), "the whale stands on the same tile on both screens")

# Everywhere else the two screens show the same sea; where they differ lies the reach of the host's ship,
# green for the host (its player moves) and orange for the client, or either screen's own ship, which only its
# own player sees framed and named in yellow.
VIEW_OFFSETS = [VIEWS[0], VIEWS[1], VIEWS[3], VIEWS[2]]  # the order in which views() visits the corners


def framed_tiles(shots):
    return {((x + v[0]) // 64, (y + v[1]) // 64) for s, v in zip(shots, VIEW_OFFSETS)
            for y in range(33, 600) for x in range(627) if s.at(x, y) == OWN}


own_h, own_c = framed_tiles(hv), framed_tiles(cv)
run.check(len(own_h) == 1 and len(own_c) == 1, "each screen frames one ship, its own: %s and %s" % (own_h, own_c))
diff = green = 0
for a, b, view in zip(hv, cv, VIEW_OFFSETS):
    for y in range(33, 600):
        for x in range(627):
            pa, pb = a.at(x, y), b.at(x, y)
            if pa != pb and not by_own_ship(x, y, view, own_h | own_c):
                diff += 1
                # Under a name's translucent plate the overlay shows faintly: as green or as orange at least.
                green += pa[1] >= pb[1] and pb[0] >= pa[0] and pa[2] == pb[2]
run.check(diff >= 64 * 64, "the reach overlay covers at least one tile (%d pixels differ)" % diff)
run.check(green == diff, "every differing pixel is greener on the host and more orange on the client (%d of %d)"
          % (green, diff))

# The joiner leaves through the menu; the host plays on and passes the departed player's turns.
client.key("Escape", hold=0.3)
client.click(400, 320)
run.equal(client.wait_exit(10), 0, "Exit on the client ends it with status 0")
time.sleep(1.0)
before = host.shot("host_after_leave")
host.click(700, 570)   # End Turn
time.sleep(0.5)
host.hover(700, 300)
after = host.shot("host_after_end_turn")
run.check(host.proc.poll() is None, "the host is still running")
run.check(before.region(5, 5, 250, 27) != after.region(5, 5, 250, 27), "the turn number moved on")
run.equal(after.at(663, 557), FACE, "the turn came back to the host at once (End Turn shown)")

run.finish()
