"""Sound heard for real: the game's ALSA output goes to a file (ALSA's file plugin, set up in the test's own HOME),
which holds unsigned 16-bit stereo samples at 44100 Hz, silence being 0x8000. The bell is in the file once the
turn comes to the player from the scripted player and not before; after M nothing more is; and a game started
with no sound device at all says so once and plays on."""
import atexit
import os
import shutil
import struct
import tempfile
import time

from e2e import TOP_BAR, Bot, Run

run = Run("sound")
tmp = tempfile.mkdtemp(prefix="tidewater-sound-")
atexit.register(shutil.rmtree, tmp, True)
RATE = 44100 * 2 * 2  # bytes a second


def home_with(name, pcm):
    """A HOME whose .asoundrc makes `pcm` ALSA's default device."""
    home = os.path.join(tmp, name)
    os.makedirs(home)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default {\n%s\n}\n" % pcm)
    return home


OUT = os.path.join(tmp, "out.raw")
heard_home = home_with("heard", 'type file\nslave.pcm "null"\nfile "%s"\nformat "raw"' % OUT)


def written():
    return os.path.getsize(OUT) if os.path.exists(OUT) else 0


def loud_seconds(start):
    """Seconds of sound (samples away from silence) in the file after byte `start`, and the loudest sample's
    distance from silence."""
    with open(OUT, "rb") as f:
        f.seek(start - start % 4)
        data = f.read()
    n = len(data) // 2
    samples = struct.unpack("<%dH" % n, data[:n * 2])
    loud = [abs(s - 0x8000) for s in samples]
    return sum(1 for v in loud if v > 300) / (44100.0 * 2), max(loud, default=0)


host = run.game(run.display(84), "host", env={"HOME": heard_home})
run.check(written() > 0, "the game writes its sound output to the file")
host.host("Ahab")
bot = Bot(run)
run.check(bot.until(lambda: bot.id == 1 and bot.turn == 0 and bot.nr is not None, 10), "the scripted player joined")
time.sleep(1.0)

# The host ends its turn: nothing is heard while the scripted player holds the turn and does nothing.
host.click(725, 572)
run.check(bot.until(lambda: bot.turn == 1, 5), "the host ended its turn")
time.sleep(0.5)
quiet_from = written()
time.sleep(2.0)
seconds, peak = loud_seconds(quiet_from)
run.check(seconds < 0.05, "silence while the other player holds the turn (%.2f s of sound, peak %d)" % (seconds, peak))

# The turn comes back to the host: the bell.
bell_from = written()
bot.send("end")
time.sleep(2.5)
run.equal(host.title(), "Tidewater - your turn", "the turn came back to the host")
seconds, peak = loud_seconds(bell_from)
run.check(seconds > 0.5 and peak > 2000, "the bell is in the file (%.2f s of sound, peak %d)" % (seconds, peak))
run.check(peak < 0x8000 * 0.6, "no louder than about half of full scale (peak %d)" % peak)

# M mutes: the top bar says so, and the next bell is silent.
host.hover(700, 300)
host.key("m")
host.hover(700, 300)
muted = host.shot("muted")
run.check(muted.count(TOP_BAR, 455, 3, 625, 29) < 171 * 27, "\"Sound off\" in the top bar's status area")
host.click(725, 572)
run.check(bot.until(lambda: bot.turn == 1, 5), "the host ended its turn again")
after_m = written()
bot.send("end")
time.sleep(2.5)
run.equal(host.title(), "Tidewater - your turn", "the turn came back to the host again")
seconds, peak = loud_seconds(after_m)
run.check(written() > after_m, "the output runs on while muted")
run.check(seconds < 0.05, "nothing is heard after M (%.2f s of sound, peak %d)" % (seconds, peak))
bot.send("quit")
host.close_window()
run.equal(host.wait_exit(10), 0, "the host ends with status 0")

# No sound device at all: one line on standard error, and the game plays.
deaf_home = home_with("deaf", "type hw\ncard 42")
deaf = run.game(run.display(85), "deaf", env={"HOME": deaf_home})
deaf.host("Ishmael")
time.sleep(1.0)
run.equal(deaf.title(), "Tidewater - your turn", "a game without a sound device starts")
deaf.hover(700, 300)
run.equal(deaf.shot("deaf").at(1, 1), TOP_BAR, "it shows the sea")
said = [line for line in deaf.output().splitlines() if "sound" in line]
run.equal(len(said), 1, "one line about sound on standard error (%s)" % said)
deaf.close_window()
run.equal(deaf.wait_exit(10), 0, "it ends with status 0")
run.finish()
