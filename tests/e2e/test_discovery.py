"""Finding a game without typing its address, and going back to the main menu after a join that failed.

A player tries to join before anybody hosts: the list says that no game was found, the attempt fails, and
Escape's menu offers "Main Menu", which leads back to the name and Start. Then a host starts on another display;
the joiner's address stage lists it within five seconds; the address typed before is erased, a click on the
entry fills it, and Start joins the game. Runs inside a network namespace with only loopback (test.sh and
scripts/isolated.sh see to it), so the joiner's broadcasts never leave the machine."""
import time

from e2e import EDGE, FACE, Run

run = Run("discovery")

# The rows of the list of games (inside the 400 by 300 dialog at (200, 150), below "Start").
ROW = (225, 305, 575, 327)


def dark_pixels(shot, x1, y1, x2, y2):
    return sum(1 for p in shot.region(x1, y1, x2, y2) if sum(p) < 200)


def wait_for_row(game, seconds, label):
    """Screenshots until the first row of the list shows; the time it took, or None."""
    start = time.time()
    while time.time() - start < seconds:
        s = game.shot(label)
        if s.at(ROW[0] + 2, ROW[1] + 2) == FACE and s.at(ROW[0], ROW[1] + 10) == EDGE:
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
    time.sleep(2.5)          # more than a round of questions
    empty = joiner.shot("no_games")
    run.check(empty.at(ROW[0] + 2, ROW[1] + 2) != FACE, "no row while nobody hosts")
    run.check(dark_pixels(empty, 300, 310, 500, 325) > 30, "the list says that no game was found")

    # Nobody hosts yet: the join fails.
    joiner.click(400, 235)   # the IP input
    joiner.type("127.0.0.1")
    joiner.click(400, 280)   # Start
    joiner.hover(700, 300)
    connecting = joiner.shot("connecting")
    time.sleep(6.5)          # an unanswered attempt gives up after five seconds
    failed = joiner.shot("failed")
    run.check(connecting.region(460, 2, 625, 30) != failed.region(460, 2, 625, 30),
              "the top bar tells that the host could not be reached")

    # Escape's menu: Resume, Exit, and the way back.
    joiner.key("Escape", hold=0.3)
    m = joiner.shot("escape_after_failure")
    run.equal(m.at(330, 270), FACE, "Resume in the upper place")
    run.equal(m.at(330, 310), FACE, "Exit in the middle place")
    run.equal(m.at(330, 350), FACE, "Main Menu in the lower place")
    joiner.click(400, 360)
    back = joiner.shot("main_menu_again")
    run.equal(back.at(470, 220), FACE, "the Name input is back")
    run.equal(back.at(330, 270), FACE, "Start is back (the name is still typed)")
    run.check(back.at(330, 350) != FACE, "Main Menu is gone")

    # Now somebody hosts, and the joiner finds the game.
    host = game(run.display(98), "host")
    host.host("Ahab")
    joiner.click(400, 280)   # Start
    joiner.click(400, 320)   # Client
    took, listed = wait_for_row(joiner, 5.0, "games")
    run.check(took is not None, "the host's game is listed within five seconds (%s s)" % took)
    if listed is None:
        return
    run.check(dark_pixels(listed, 233, 309, 380, 324) > 30, "the entry names the game")
    run.check(dark_pixels(listed, 500, 309, 568, 324) > 30, "the entry shows the address")
    run.check(listed.at(ROW[0] + 2, ROW[1] + 28) != FACE, "one entry only")

    # The address typed before is erased; the click on the entry fills it in.
    joiner.click(400, 235)
    for _ in range(9):
        joiner.key("BackSpace")
    joiner.hover(700, 300)
    run.check(joiner.shot("erased").at(330, 270) != FACE, "no Start while the address is erased")
    joiner.click(400, 316)
    joiner.hover(700, 300)
    run.equal(joiner.shot("picked").at(330, 270), FACE, "Start once the entry filled the address")
    joiner.click(400, 280)   # Start
    time.sleep(1.5)

    for g in (host, joiner):
        g.hover(700, 300)
    bar_h = host.shot("host_bar").region(5, 5, 450, 27)
    bar_j = joiner.shot("joiner_bar").region(5, 5, 450, 27)
    run.check(bar_h == bar_j, "both top bars name the same player, turn, gold and harpoons: the joiner is in")


try:
    main()
except Exception as e:   # a broken step still ends every game and display
    run.check(False, "the test ran to its end (%r)" % e)
finally:
    run.finish()
