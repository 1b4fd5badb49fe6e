"""The real game under valgrind, from the start through hosting, fishing and the menu to "Exit": every object
the game made is released, and no memory error happens on the way."""
import os
import re
import time

from e2e import FACE, Run

run = Run("leaks")
D = run.display(89)
log = os.path.join(run.out, "valgrind.log")
# The whole call chain is kept, so that a suppression (valgrind.supp: memory the sound library keeps for good)
# can see the library call that made an allocation.
suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "valgrind.supp")
valgrind = ["valgrind", "--leak-check=full", "--show-leak-kinds=definite,indirect,possible", "--log-file=" + log,
            "--num-callers=50", "--suppressions=" + suppressions]

g = run.game(D, "game", wrapper=valgrind, pace=10, timeout=120)
time.sleep(5)
g.host("Pip")
g.click(725, 462)  # Fish
time.sleep(3)
run.equal(g.shot("report").at(268, 365), FACE, "the fishing report is open (a game was hosted)")
g.click(313, 375)  # OK on the report
g.key("Escape", hold=0.3)
g.click(400, 320)  # Exit
run.equal(g.wait_exit(120), 0, "the game ended through Exit")

text = open(log).read() if os.path.exists(log) else ""
lost = re.findall(r"(definitely|indirectly) lost: ([\d,]+) bytes", text)
run.check(len(lost) == 2 and all(n == "0" for _, n in lost), "nothing lost: %s" % lost)
errors = re.search(r"ERROR SUMMARY: (\d+) errors", text)
run.check(errors is not None and errors.group(1) == "0",
          "no memory errors: %s" % (errors.group(0) if errors else "no summary"))
run.finish()
