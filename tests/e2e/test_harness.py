"""The harness itself: however a test ends (a game that never opens its window, input to a game without one, an
error in the test, SIGTERM from a time-out, Ctrl-C), it reports what it saw without a Python traceback and
leaves none of the processes it started running, the children they made included."""
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import uuid

from e2e import Run

HERE = os.path.dirname(os.path.realpath(__file__))

# A test that starts a display, a game that never opens its window and carries children of its own (a shell
# stopped before it starts the game, with an xmessage box and a process that does not need the display), and a
# helper process; then CASE ends it.
CHILD = """
import subprocess, sys, time
sys.path.insert(0, %(here)r)
from e2e import Game, Run

run = Run("harness_%(slug)s")
D = run.display(81)
STUCK = ["sh", "-c", 'xmessage -name stuck "left open" & sleep 300 & kill -STOP $$; exec "$@"', "stuck"]
case = %(case)r
g = Game(run, D, "stuck", wrapper=STUCK)
run.spawn(["sleep", "300"])
for _ in range(100):
    if g.xdo("search", "--class", "xmessage").stdout.split():
        print("box open", flush=True)
        break
    time.sleep(0.1)
if case == "no window":
    run.game(D, "never", wrapper=STUCK, timeout=2)
elif case == "input without a window":
    g.click(10, 10)
elif case == "error in the test":
    {}["missing"]
print("ready", flush=True)
time.sleep(300)
"""

CASES = [
    # case, signal sent once the child is ready, what its report must say
    ("no window", None, "never opened its window within 2 s (it is still running)"),
    ("input without a window", None, "stuck has a window to send input to"),
    ("error in the test", None, "the test stopped on KeyError: 'missing' (child.py line "),
    ("SIGTERM", signal.SIGTERM, "stopped by SIGTERM"),
    ("Ctrl-C", signal.SIGINT, "stopped by SIGINT"),
]


def marked(marker):
    """Processes that carry this marker in their environment: everything a child test started."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if marker.encode() in f.read().split(b"\0"):
                    with open("/proc/%s/comm" % pid) as c:
                        found.append("%s %s" % (pid, c.read().strip()))
        except OSError:
            pass
    return found


run = Run("harness")
for case, sig, says in CASES:
    marker = "E2E_HARNESS_CASE=" + uuid.uuid4().hex
    script = os.path.join(tempfile.mkdtemp(), "child.py")
    with open(script, "w") as f:
        f.write(CHILD % {"here": HERE, "case": case, "slug": "".join(c if c.isalnum() else "_" for c in case)})
    env = dict(os.environ, E2E_HARNESS_CASE=marker.split("=", 1)[1])
    child = run.spawn([sys.executable, script], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                      text=True)
    lines = []
    reader = threading.Thread(target=lambda: lines.extend(child.stdout), daemon=True)
    reader.start()
    if sig is not None:
        deadline = time.time() + 30
        while "ready\n" not in lines and time.time() < deadline and child.poll() is None:
            time.sleep(0.1)
        child.send_signal(sig)
    try:
        status = child.wait(60)
    except subprocess.TimeoutExpired:
        status = None
    reader.join(5)
    out = "".join(lines)
    left = marked(marker)
    for entry in left:
        os.kill(int(entry.split()[0]), signal.SIGKILL)

    run.check("box open" in out, "%s: the stuck game's message box was open" % case)
    run.check(status not in (None, 0), "%s: the test failed (status %s)" % (case, status))
    run.check(says in out and "FAILED harness_" in out, "%s: the report says %r" % (case, says))
    clean = "Traceback" not in out and "log of stuck: " in out
    run.check(clean, "%s: the report names the game's log and holds no traceback%s" % (case, "" if clean else
                                                                                       ":\n" + out))
    run.equal(left, [], "%s: processes left running" % case)
run.finish()
