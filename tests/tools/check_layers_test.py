#!/usr/bin/env python3
"""The layering check on small source trees: it passes a tree whose includes go down, and fails, naming file and
line, on an include of a higher layer, on an include circle and on an outside library's header outside its wrapper.
Prints one "N passed, M failed" line."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")

GOOD = {
    "platform/gfx.h": "#include <allegro.h>\n",
    "game/world.h": '#include "platform/gfx.h"\n',
    "game/world.cpp": '#include "game/world.h"\n',
    "net/session.h": '#include "game/world.h"\n',
    "app/main.cpp": '#include "net/session.h"\n#include <vector>\n',
}

CASES = [
    # (what, changes to the good tree, expected exit, text the report must hold)
    ("the good tree", {}, 0, "no circle"),
    ("an include of a higher layer", {"game/map.cpp": '#include <string>\n#include "screens/widgets.h"\n',
                                      "screens/widgets.h": ""},
     1, 'game/map.cpp:2: includes "screens/widgets.h": screens/ is above game/'),
    ("two units that include each other", {"net/turns.cpp": '#include "net/protocol.h"\n', "net/turns.h": "",
                                           "net/protocol.cpp": '#include "net/turns.h"\n', "net/protocol.h": ""},
     1, "include circle: net/protocol -> net/turns (net/protocol.cpp:1), net/turns -> net/protocol"),
    ("a library header outside its wrapper", {"view/draw.cpp": "#include <allegro.h>\n"},
     1, "view/draw.cpp:1: includes <allegro.h>, which only its wrapper in platform/ may include"),
    ("a file in no layer", {"shell/old.cpp": ""}, 1, "shell/old.cpp:1: lies in no layer folder"),
]


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    passed = failed = 0
    for what, changes, code, text in CASES:
        tree = dict(GOOD)
        tree.update(changes)
        got_code, out = run(tree)
        if got_code == code and text in out:
            passed += 1
        else:
            failed += 1
            print("FAILED: %s: exit %d, expected %d with %r in:\n%s" % (what, got_code, code, text, out))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
