"""The window on a large desktop: on a 2560 by 1600 screen the game opens 1600 by 1200, its menu is the 800 by 600
menu with every pixel a 2 by 2 square, a click on the enlarged Start works, the game is played in game pixels, and
F11 steps the window to 800 by 600 and back while the title and the close button stay."""
import time

from e2e import TOP_BAR, Run

run = Run("window")
BIG = run.display(82, "2560x1600")
PLAIN = run.display(83)


def geometry(g):
    out = g.xdo("getwindowgeometry", g._win()).stdout
    size = [line.split()[-1] for line in out.splitlines() if "Geometry:" in line]
    return tuple(int(v) for v in size[0].split("x")) if size else None


def enlarged(small, big, k):
    """Whether every pixel of `small` is a k by k square of `big`."""
    if (big.w, big.h) != (small.w * k, small.h * k):
        return False
    for y in range(small.h):
        row = small.raw[y * small.w * 3:(y + 1) * small.w * 3]
        wide = b"".join(row[i:i + 3] * k for i in range(0, len(row), 3))
        for j in range(k):
            if big.raw[(y * k + j) * big.w * 3:(y * k + j + 1) * big.w * 3] != wide:
                return False
    return True


big = run.game(BIG, "enlarged")
plain = run.game(PLAIN, "plain")
run.equal(geometry(big), (1600, 1200), "the window on a 2560 by 1600 desktop")
run.equal(geometry(plain), (800, 600), "the window on a 1024 by 768 desktop")

# The same game pixel under the pointer in both, so that both draw their pointer in the same place.
plain.move(5, 590)
big.move(10, 1180)
time.sleep(0.5)
menu = plain.shot("menu_plain")
menu2 = big.shot("menu_enlarged")
run.check(enlarged(menu, menu2, 2), "the enlarged menu is the 800 by 600 menu, each pixel a 2 by 2 square")

# The menus through the enlarged window: the name input, Start, Server.
big.click(800, 470)
big.type("Ahab")
named = big.grab()
big.click(800, 560)  # Start
run.check(big.shot("after_start").raw != named.raw, "a click on the enlarged Start opens the next menu")
big.click(800, 560)  # Server
time.sleep(1.0)
play = big.shot("play_enlarged")
run.equal(big.title(), "Tidewater - your turn", "the enlarged Start and Server started a game")
run.equal(play.at(2 * 300, 2 * 2), TOP_BAR, "the top bar at game pixel (300, 2)")
run.equal(play.at(2 * 300 + 1, 2 * 2 + 1), TOP_BAR, "... a 2 by 2 square")

# Deep water lies at the middle of the sea; its text is wrapped inside the panel.
big.move(2 * 7 * 64 + 64, 2 * 7 * 64 + 64)
time.sleep(0.5)
big.shot("deep_water_enlarged")

# F11: the next size is back at 800 by 600, then 1600 by 1200 again.
big.key("F11")
time.sleep(0.5)
run.equal(geometry(big), (800, 600), "F11 on the largest size goes back to 800 by 600")
run.equal(big.title(), "Tidewater - your turn", "the title stays after F11")
small = big.shot("after_f11")
run.equal(small.at(300, 2), TOP_BAR, "the game draws at 1x after F11")
# Without a window manager the keys go to the window under the pointer, which is now smaller.
big.move(700, 300)
big.key("F11")
time.sleep(0.5)
run.equal(geometry(big), (1600, 1200), "F11 again: 1600 by 1200")
again = big.shot("after_second_f11")
run.equal(again.at(2 * 300, 2 * 2), TOP_BAR, "the game draws at 2x again")

# On a desktop that fits only 800 by 600, F11 changes nothing.
plain.key("F11")
run.equal(geometry(plain), (800, 600), "F11 where only 800 by 600 fits")

# The close button still ends the game after the windows changed size.
big.close_window()
run.equal(big.wait_exit(10), 0, "the close button ends the enlarged game after F11 with status 0")
plain.close_window()
run.equal(plain.wait_exit(10), 0, "the plain game ends with status 0")
run.finish()
