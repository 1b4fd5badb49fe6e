"""A first game as a newcomer meets it, through the real menus on virtual displays.

The name field takes the name at once and Enter presses Start. A join to an address where nobody hosts shows that
it is connecting over a black screen, then a notice; OK (Enter) leads back to the main menu, and the address is
still typed. A joiner's view starts centred on its own ship, and Space brings it back there. The host hears who
joined, and its address comes back to the status area a few seconds later. The scroll shows every edge tile whole.
A second game that cannot host (the port is taken) says so and leads back to the menu. Runs inside a network
namespace with only loopback (test.sh and scripts/isolated.sh see to it)."""
import time

from e2e import EDGE, FACE, OWN, VIEWS, Bot, Run, by_own_ship

run = Run("first_game")

BLACK = (0, 0, 0)
NOTICE_BUTTON = (353, 363)          # inside the notice's button, (350, 360) to (450, 390)
NOTICE_TEXT = (240, 210, 560, 235)  # the notice's first line
IP_TEXT = (400, 222, 465, 248)      # the typed part of the address input
STATUS = (460, 2, 625, 30)          # the status area of the top bar


def game(display, name):
    g = run.game(display, name)
    g.pace = 1.5
    return g


def wait_for_notice(g, before, label, seconds=12):
    """Screenshots until the dialog's text differs from `before`; the last one."""
    deadline = time.time() + seconds
    shot = before
    while time.time() < deadline and shot.region(*NOTICE_TEXT) == before.region(*NOTICE_TEXT):
        time.sleep(0.3)
        shot = g.shot(label)
    return shot


def grid(v):
    """The view's 20-pixel grid, rounding to the nearest step as the game does (halves away from zero)."""
    return (v + 10) // 20 * 20 if v >= 0 else -((-v + 10) // 20 * 20)


def centred_view(tile):
    """The view that centres a tile on the visible sea (x 0 to 626, y 33 to 599), within the scroll limits."""
    x = min(max(grid(tile[0] * 64 + 32 - 313), 0), 340)
    y = min(max(grid(tile[1] * 64 + 32 - 316), -40), 360)
    return x, y


def ink(shot, x1, y1, x2, y2):
    """Where the text is: the dark pixels of a region, whichever colour the field around it has."""
    return {(x, y) for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if sum(shot.at(x, y)) < 150}


def own_pixels(shot):
    return [(x, y) for y in range(33, 600, 2) for x in range(0, 627, 2) if shot.at(x, y) == OWN]


def main():
    # 1. Typing goes into the name field at once; Enter presses Start; a join where nobody hosts fails with a notice.
    newcomer = game(run.display(81), "newcomer")
    newcomer.type("Queequeg")
    named = newcomer.shot("name_typed_without_a_click")
    run.equal(named.at(330, 270), FACE, "the name went in without a click: Start shows")
    newcomer.key("Return")
    newcomer.click(400, 320)   # Client
    newcomer.click(400, 235)   # the IP input
    newcomer.type("127.0.0.9")
    typed = newcomer.shot("address_typed")
    newcomer.key("Return")     # Start
    connecting = newcomer.shot("connecting")
    run.equal(connecting.at(2, 2), BLACK, "no world while connecting")
    run.equal(connecting.at(*NOTICE_BUTTON), FACE, "a way back while connecting")
    failed = wait_for_notice(newcomer, connecting, "join_failed")
    run.check(failed.region(*NOTICE_TEXT) != connecting.region(*NOTICE_TEXT), "a notice replaces the connecting text")
    run.equal(failed.at(2, 2), BLACK, "no world after the failed join")
    run.equal(failed.at(*NOTICE_BUTTON), FACE, "the notice's OK")

    newcomer.key("Return")     # OK
    newcomer.hover(700, 300)
    menu = newcomer.shot("menu_after_failure")
    run.equal(menu.at(470, 220), FACE, "the main menu's Name input is back")
    run.equal(menu.at(330, 270), FACE, "Start is back: the name is still typed")
    run.check(ink(menu, 380, 222, 465, 248) == ink(named, 380, 222, 465, 248), "the same name")
    newcomer.click(400, 280)   # Start
    newcomer.click(400, 320)   # Client
    newcomer.click(400, 235)   # the IP input, focused as when it was typed
    again = newcomer.shot("address_still_typed")
    run.equal(again.region(*IP_TEXT), typed.region(*IP_TEXT), "the address is still typed")
    newcomer.close_window()
    run.equal(newcomer.wait_exit(10), 0, "the newcomer's game closed")

    # 2. A host, and a joiner whose view starts on its own ship.
    host = game(run.display(82), "host")
    host.type("Ahab")
    host.key("Return")
    host.click(400, 280)       # Server
    time.sleep(0.5)
    host.hover(700, 300)
    alone = host.shot("host_alone")

    joiner = game(run.display(83), "joiner")
    joiner.type("Stubb")
    joiner.key("Return")
    joiner.click(400, 320)     # Client
    joiner.click(400, 235)
    joiner.type("127.0.0.1")
    joiner.key("Return")
    time.sleep(1.5)

    # The scripted player joins too (its ship does not move anybody's view), and tells where the ships are.
    bot = Bot(run)
    run.check(bot.until(lambda: len(bot.ships) == 3 and all("x" in s for s in bot.ships.values())),
              "the scripted player joined a game of three")
    if len(bot.ships) < 2:
        return
    # 5. The host hears who joined.
    host.hover(700, 300)
    heard = host.shot("host_heard_a_join")
    heard_at = time.time()
    run.check(heard.region(*STATUS) != alone.region(*STATUS), "the status area names the newcomer")

    joiner.hover(700, 300)
    start = joiner.shot("joiner_start")
    tile = (bot.ship(1)["x"], bot.ship(1)["y"])
    view = centred_view(tile)
    own = own_pixels(start)
    run.check(len(own) > 20 and all(by_own_ship(x, y, view, {tile}) for x, y in own),
              "the joiner's view starts centred on its ship at %s (view %s)" % (tile, view))

    # Space brings the view back to the own ship.
    joiner.scroll_to(VIEWS[0] if view != VIEWS[0] else VIEWS[3])
    joiner.hover(700, 300)
    run.check(joiner.shot("joiner_scrolled").region(0, 33, 626, 599) != start.region(0, 33, 626, 599),
              "the view moved away")
    joiner.key("space")
    joiner.hover(700, 300)
    back = joiner.shot("joiner_space")
    run.check(back.region(0, 33, 626, 599) == start.region(0, 33, 626, 599), "Space centred the view again")

    # The host's address is back after a few seconds.
    time.sleep(max(0.0, heard_at + 5.5 - time.time()))
    host.hover(700, 300)
    # Alone, the host showed its address on the first of two lines (the second says how to add a computer);
    # in company the address stands alone on one line, seven pixels lower.
    back = host.shot("host_address_back")
    run.check(back.region(460, 10, 625, 23) == alone.region(460, 3, 625, 16),
              "the host's address is back in the status area")

    # 3. The scroll shows the edge tiles whole: the top row below the bar, the right column left of the panel,
    # the bottom row inside the window.
    host.scroll_to(VIEWS[0])
    host.hover(700, 300)
    top = host.shot("scroll_top_left")
    run.equal(top.at(5, 36), BLACK, "above the sea, under the bar: black")
    run.check(top.at(5, 42) != BLACK, "the top row starts below the bar")
    host.scroll_to(VIEWS[3])
    host.hover(700, 300)
    corner = host.shot("scroll_bottom_right")
    run.check(corner.at(618, 598) != BLACK, "the bottom right tile reaches into the window's last row")
    run.equal(corner.at(621, 300), BLACK, "the sea ends seven pixels left of the panel")

    # A second game cannot host while the first holds the port: a notice, and OK leads back to the menu.
    second = game(run.display(84), "second_host")
    second.type("Flask")
    second.key("Return")
    before = second.shot("second_new_game")
    second.click(400, 280)     # Server
    refused = wait_for_notice(second, before, "host_failed", seconds=5)
    run.equal(refused.at(2, 2), BLACK, "no world for a host that could not open its port")
    run.equal(refused.at(*NOTICE_BUTTON), FACE, "the notice's OK")
    second.click(400, 375)     # OK
    second.hover(700, 300)
    run.equal(second.shot("second_menu_again").at(330, 270), FACE, "OK leads back to the menu, the name still typed")


# An error on the way is reported by the run, which then ends every game and display.
main()
run.finish()
