#!/usr/bin/env python3
"""A long game under load: a host and four players, each a process of its own over real endpoints, play a
thousand turns (moves, catches, sales and purchases) while one player leaves and comes back every hundred
turns, in turn gracefully and by being killed and started again at once. At the end every machine must hold the
same roster, ships, turn and whale, every player who came back must have its own ship again, and the host's
memory must not have grown after the first hundred turns.

Usage: tools/long_game.py [--turns 1000] [--cycle 100] [--pace 20] [--slack 512]
It runs itself inside scripts/isolated.sh (a network namespace with only loopback), so it can host on UDP
port 60000 beside anything else, and nothing it sends leaves the machine. Prints its figures and ends with
"1 passed, 0 failed" or "0 passed, 1 failed".
"""
import argparse
import os
import queue
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
PLAYER = os.environ.get("TIDEWATER_AUTO_PLAYER", os.path.join(ROOT, "build", "release", "auto_player"))
NAMES = ["Hal", "Ann", "Bo", "Cy", "Di"]


class Machine:
    """One auto_player process and the lines it prints, read on a thread of their own."""

    def __init__(self, role, name, last_turn, pace):
        self.name = name
        self.lines = queue.Queue()
        self.turn = 0
        self.index = None
        self.said = []  # every line, for a failure's report
        self.proc = subprocess.Popen([PLAYER, role, name, str(last_turn), str(pace)], cwd=ROOT,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                     start_new_session=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            self.said.append(line)
            words = line.split()
            if words[:1] == ["turn"]:
                self.turn = int(words[1])
            elif words[:1] == ["joined"]:
                self.index = int(words[1])
            self.lines.put(line)

    def story(self):
        """What the machine said and whether it still runs, for a failure's report."""
        ended = self.proc.poll()
        return "%s said %s and %s" % (self.name, self.said[-5:] or "nothing",
                                      "still runs" if ended is None else "ended with status %d" % ended)

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def wait_for(self, prefix, timeout):
        """The first line from now on that starts with `prefix`, or None after `timeout` seconds."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.time()))
            except queue.Empty:
                break
            if line.startswith(prefix):
                return line
        return None

    def ask(self, command, prefix, timeout=5):
        self.drain()
        self.send(command)
        return self.wait_for(prefix, timeout)

    def drain(self):
        while not self.lines.empty():
            self.lines.get_nowait()

    def kill(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
        self.proc.wait()

    def quit(self, timeout=5):
        if self.proc.poll() is None:
            try:
                self.send("quit")
                self.proc.wait(timeout)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                pass
        self.kill()


def wait_until(predicate, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate():
            return True
        time.sleep(0.01)
    return predicate()


def play(args):
    last = args.turns + 1
    failures = []
    start = time.time()
    host = Machine("host", NAMES[0], last, args.pace)
    machines = [host]
    try:
        if not host.wait_for("joined", 10):
            return ["the host did not start"]
        for name in NAMES[1:]:
            m = Machine("join", name, last, args.pace)
            machines.append(m)
            if not m.wait_for("joined", 10):
                return ["%s could not join: %s" % (name, m.story())]

        memory_at_cycle = None
        leaves = []
        cycle = 0
        while host.turn < last:
            if host.turn >= args.cycle and memory_at_cycle is None:
                line = host.ask("memory", "memory")
                memory_at_cycle = int(line.split()[1]) if line else None
            boundary = (cycle + 1) * args.cycle
            if host.turn >= boundary and boundary < last - 1:
                cycle += 1
                leaves.append(leave_and_return(machines, host, cycle, last, args.pace, failures))
            if not wait_until(lambda: host.turn >= min(last, (cycle + 1) * args.cycle) or
                              any(m.proc.poll() is not None for m in machines), 60):
                return failures + ["the game stalled at turn %d" % host.turn]
            dead = [m.name for m in machines if m.proc.poll() is not None]
            if dead:
                return failures + ["%s ended on its own" % ", ".join(dead)]

        # The last turn state reaches every machine; then nothing moves any more.
        if not wait_until(lambda: all(m.turn >= last for m in machines), 20):
            failures.append("not every machine saw turn %d: %s" % (last, [m.turn for m in machines]))
        time.sleep(1.0)
        states = {m.name: m.ask("state", "state") for m in machines}
        memory_end = int(host.ask("memory", "memory").split()[1])
        report(args, time.time() - start, leaves, memory_at_cycle, memory_end, states, failures)
        return failures
    finally:
        for m in machines:
            m.quit()


def leave_and_return(machines, host, cycle, last, pace, failures):
    """One player leaves and joins again with its name: on even cycles it quits, and comes back once the host has
    noticed; on odd ones it is killed and started again at once, taking its seat back while the host still holds
    the old connection (which counts as lost only after 30 s)."""
    slot = 1 + (cycle - 1) % 4
    leaver = machines[slot]
    vanish = cycle % 2 == 1
    index = leaver.index
    host.drain()
    left_at = time.time()
    if vanish:
        leaver.kill()
    else:
        leaver.quit()
    if not vanish:
        # One that closes on purpose is noticed at once.
        if not host.wait_for("status %s left the game" % leaver.name, 15):
            failures.append("cycle %d: the host did not notice that %s left" % (cycle, leaver.name))
    back = Machine("join", leaver.name, last, pace)
    machines[slot] = back
    if not back.wait_for("joined", 10):
        failures.append("cycle %d: %s could not join again: %s" % (cycle, leaver.name, back.story()))
    elif back.index != index:
        failures.append("cycle %d: %s came back as player %s, not %s" % (cycle, leaver.name, back.index, index))
    if not host.wait_for("status %s is back" % leaver.name, 10):
        failures.append("cycle %d: the host did not say that %s is back" % (cycle, leaver.name))
    back_after = time.time() - left_at
    return (cycle, leaver.name, "killed and started again" if vanish else "left", round(back_after, 2), host.turn)


def report(args, seconds, leaves, memory_at_cycle, memory_end, states, failures):
    print("turns: %d in %.1f s" % (args.turns, seconds))
    for cycle, name, how, back, turn in leaves:
        print("cycle %d: %s %s, back in its seat %.2f s later, at turn %d" % (cycle, name, how, back, turn))
    print("host memory: %s KiB after %d turns, %d KiB at the end" % (memory_at_cycle, args.cycle, memory_end))
    host_state = states[NAMES[0]]
    print(host_state)
    for name, state in states.items():
        if state != host_state:
            failures.append("%s holds another game:\n  %s\n  host: %s" % (name, state, host_state))
    ships = int(host_state.split(" ships ")[1].split()[0]) if host_state else 0
    if ships != 5:
        failures.append("the host holds %d ships, not 5" % ships)
    if memory_at_cycle is None:
        failures.append("the host's memory was not read after %d turns" % args.cycle)
    elif memory_end - memory_at_cycle > args.slack:
        failures.append("the host's memory grew by %d KiB after turn %d" % (memory_end - memory_at_cycle, args.cycle))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--turns", type=int, default=1000)
    parser.add_argument("--cycle", type=int, default=100, help="a player leaves and returns every this many turns")
    parser.add_argument("--pace", type=int, default=20, help="milliseconds each player thinks before its turn")
    parser.add_argument("--slack", type=int, default=512, help="KiB the host's memory may grow after the first cycle")
    args = parser.parse_args()
    if not os.environ.get("TIDEWATER_ISOLATED"):
        os.execvp(os.path.join(ROOT, "scripts", "isolated.sh"),
                  [os.path.join(ROOT, "scripts", "isolated.sh"), "env", "TIDEWATER_ISOLATED=1", sys.executable,
                   os.path.realpath(__file__)] + sys.argv[1:])
    # A time-out or Ctrl-C still ends every player: the finally of play() runs on the way out.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda number, frame: sys.exit("stopped by signal %d" % number))
    failures = play(args)
    for f in failures:
        print("FAIL: " + f)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
