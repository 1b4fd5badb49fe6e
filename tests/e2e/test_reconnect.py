"""A player whose air goes dark for a minute is back in the game by itself.

The host plays through the menus on one display. The client, a real game on another, joins through a relay: it
types "127.0.0.1:60010" into IP:, and the relay passes every datagram on to the host's port 60000 until it is told
to go dark. A scripted player joins the host directly and reports what it hears. The client's air goes dark for
60 seconds: its top bar's status area shows that it is reconnecting while the host passes its turn; when the air
clears the client is back in the game without a click, with its ship and its gold as before, and it ends its next
turn itself."""
import os
import subprocess
import time

from e2e import ROOT, Bot, Run

RELAY = os.path.join(ROOT, "build", "release", "lossy_relay")
STATUS = (460, 2, 625, 30)   # the status area of the top bar
TOP_BAR = (5, 5, 450, 27)    # whose turn, the turn number and the gold
END_TURN = (725, 572)
DARK_FOR = 60.0

run = Run("reconnect")
# Started through the run, so it is ended with the games whatever happens.
relay = run.spawn([RELAY, "60010", "60000"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def tell_relay(command):
    relay.stdin.write(command + "\n")
    relay.stdin.flush()
    return relay.stdout.readline().strip() == command


def status_of(game, name):
    game.hover(700, 300)
    return game.shot(name).region(*STATUS)


def scenario():
    run.equal(relay.stdout.readline().strip(), "relay 60010", "the relay listens")
    host = run.game(run.display(88), "host")
    host.host("Ahab")
    client = run.game(run.display(90), "client")
    client.join("Flask", "127.0.0.1:60010")
    time.sleep(1.0)
    bot = Bot(run)
    run.check(bot.until(lambda: len(bot.ships) == 3 and bot.turn == 0 and
                        all("gold" in s for s in bot.ships.values()), 10), "a game of three through the relay")
    run.equal(bot.names.get(1), "Flask", "the client plays ship 1")
    flask = dict(bot.ships[1])
    quiet = status_of(client, "client_before")

    # The air goes dark. The host ends its turn; the client's turn is passed after 10 s of silence.
    run.check(tell_relay("dark"), "the relay went dark")
    dark = time.time()
    host.click(*END_TURN)
    run.check(bot.until(lambda: bot.turn == 2, 20), "the host passed the silent client's turn")
    bot.send("end")
    run.check(bot.until(lambda: bot.turn == 0, 5), "the scripted player ended its turn")

    # Once its connection counts as lost (after 30 s), the client says that it is joining again, and goes on.
    time.sleep(max(0.0, dark + 36 - time.time()))
    lost = status_of(client, "client_reconnecting")
    run.check(lost != quiet, "the client's status area shows that it is reconnecting")
    run.check(client.proc.poll() is None, "the client's game still runs")

    time.sleep(max(0.0, dark + DARK_FOR - time.time()))
    run.check(tell_relay("clear"), "the air cleared")
    clear = time.time()
    back = False
    while time.time() < clear + 15 and not back:
        back = status_of(client, "client_back") == quiet
    waited = time.time() - clear
    print("the client's status area was quiet again %.1f s after the air cleared" % waited)
    run.check(back and waited < 10, "the client is back in the game by itself")
    bot.pump(1.0)
    run.equal({k: bot.ships[1][k] for k in ("x", "y", "gold", "size")},
              {k: flask[k] for k in ("x", "y", "gold", "size")}, "the client's ship as it was, with its gold")

    # Its next turn is its own: the host ends its turn, and the client ends its own with a click.
    if bot.turn == 0:
        host.click(*END_TURN)
    run.check(bot.until(lambda: bot.turn == 1, 10), "the turn came to the client")
    time.sleep(0.5)
    h, c = host.shot("host_after_return"), client.shot("client_after_return")
    run.check(c.region(*TOP_BAR) == h.region(*TOP_BAR), "both top bars show the same turn and gold")
    client.click(*END_TURN)
    run.check(bot.until(lambda: bot.turn == 2, 10), "the client ended its turn itself")


# An error on the way is reported by the run, which then ends every game, display and the relay.
scenario()
run.finish()
