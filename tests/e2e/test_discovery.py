"""Finding a game without typing its address, and going back to the main menu after a join that failed.

A player tries to join before anybody hosts: the list, under its heading, looks for games and then says that no
game was found; the attempt shows that it is connecting, fails with a notice, and the notice's OK leads back to
the name and Start. Then a host starts on another display;
the joiner's address stage lists it within five seconds; the address typed before is erased, a click on the
entry fills it, and Start joins the game. Runs inside a network namespace with only loopback (test.sh and
scripts/isolated.sh see to it), so the joiner's broadcasts never leave the machine."""
import time

from e2e import EDGE, FACE, Run

run = Run("discovery")

# The first row of the list of games (inside the 400 by 300 dialog at (200, 150), below "Start" and the heading
# at y 304), with the line under it at y 342; the next row's line is 22 pixels lower.
ROW = (225, 322, 575, 341)
LINE = 342


def dark_pixels(shot, x1, y1, x2, y2):
    return sum(1 for p in shot.region(x1, y1, x2, y2) if sum(p) < 200)


def wait_for_row(game, seconds, label):
    """Screenshots until the first row of the list shows; the time it took, or None."""
    start = time.time()
    while time.time() - start < seconds:
        s = game.shot(label)
        if s.at(400, LINE) == EDGE:
            return time.time() - start, s
        time.sleep(0.2)
    return None, None


def game(display, name):
    g = run.game(display, name)
    g.pace = 2.0   # presses held longer: the machine may be shared with other test runs
    return g


def main():
    joiner = game(run.display(97), "joiner")
    joiner.enter_name("Stubb")
    joiner.click(400, 280)   # Start
    joiner.click(400, 320)   # Client
    looking = joiner.shot("looking")
    time.sleep(2.5)          # more than a round of questions
    empty = joiner.shot("no_games")
    run.check(dark_pixels(empty, 300, 304, 500, 318) > 30, "the heading names the list")
    run.check(empty.at(400, LINE) != EDGE, "no row while nobody hosts")
    run.check(dark_pixels(empty, 300, 324, 500, 339) > 30, "the list says that no game was found")
    run.check(looking.region(300, 324, 500, 339) != empty.region(300, 324, 500, 339),
              "at first it said that it was looking")

    # Nobody hosts yet: the join shows that it is connecting, over a black screen, and then fails with a notice.
    joiner.click(400, 235)   # the IP input
    joiner.type("127.0.0.1")
    joiner.click(400, 280)   # Start
    joiner.hover(700, 300)
    connecting = joiner.shot("connecting")
    run.equal(connecting.at(2, 2), (0, 0, 0), "no world while connecting")
    run.equal(connecting.at(353, 363), FACE, "a way back while connecting")
    deadline = time.time() + 12
    failed = connecting
    while time.time() < deadline and failed.region(240, 210, 560, 235) == connecting.region(240, 210, 560, 235):
        time.sleep(0.3)
        failed = joiner.shot("failed")
    run.check(failed.region(240, 210, 560, 235) != connecting.region(240, 210, 560, 235),
              "a notice tells that the host could not be reached")
    run.equal(failed.at(2, 2), (0, 0, 0), "no world after the failure either")

    # OK leads back to the main menu, the name still typed.
    joiner.click(400, 375)
    back = joiner.shot("main_menu_again")
    run.equal(back.at(470, 220), FACE, "the Name input is back")
    run.equal(back.at(330, 270), FACE, "Start is back (the name is still typed)")

    # Now somebody hosts, and the joiner finds the game.
    host = game(run.display(98), "host")
    host.host("Ahab")
    joiner.click(400, 280)   # Start
    joiner.click(400, 320)   # Client
    took, listed = wait_for_row(joiner, 5.0, "games")
    run.check(took is not None, "the host's game is listed within five seconds (%s s)" % took)
    if listed is None:
        return
    run.check(dark_pixels(listed, 233, 324, 380, 339) > 30, "the entry names the game")
    run.check(dark_pixels(listed, 500, 324, 568, 339) > 30, "the entry shows the address")
    run.check(listed.at(400, LINE + 22) != EDGE, "one entry only")
    run.equal(listed.at(ROW[0] + 2, ROW[1] + 2), FACE, "the entry of the address typed before is highlighted")

    # The address typed before is erased; the click on the entry fills it in.
    joiner.click(400, 235)
    for _ in range(9):
        joiner.key("BackSpace")
    joiner.hover(700, 300)
    run.check(joiner.shot("erased").at(330, 270) != FACE, "no Start while the address is erased")
    run.check(joiner.shot("erased_list").at(ROW[0] + 2, ROW[1] + 2) != FACE, "no entry chosen now")
    joiner.click(400, 331)
    joiner.hover(700, 300)
    picked = joiner.shot("picked")
    run.equal(picked.at(330, 270), FACE, "Start once the entry filled the address")
    run.equal(picked.at(ROW[0] + 2, ROW[1] + 2), FACE, "the chosen entry is highlighted")
    joiner.click(400, 280)   # Start
    time.sleep(1.5)

    for g in (host, joiner):
        g.hover(700, 300)
    bar_h = host.shot("host_bar").region(5, 5, 450, 27)
    bar_j = joiner.shot("joiner_bar").region(5, 5, 450, 27)
    run.check(bar_h == bar_j, "both top bars name the same player, turn, gold and harpoons: the joiner is in")


# An error on the way is reported by the run, which then ends every game and display.
main()
run.finish()
