#!/usr/bin/env python3
"""Checks that the game's source folders stack: each folder of src/ includes only folders at or below its own layer,
no files include each other in a circle (a header with its source file counting as one unit), and the outside
libraries' headers are included only by their wrappers in src/platform/.

Usage: tools/check_layers.py [SRC_FOLDER]   (default: src/ beside this script's folder)
Prints every fault as FILE:LINE: what is wrong, and exits 1 when there is any; prints one line and exits 0 when not.
"""
import os
import re
import sys

# Bottom to top. A folder may include its own and the folders before it.
LAYERS = ["platform", "game", "net", "view", "screens", "app"]

# Outside libraries' headers and the only files that may include them.
WRAPPERS = [
    (re.compile(r"^(allegro|allegro/.*|loadpng)\.h$"), re.compile(r"^platform/gfx\.(h|cpp)$")),
    (re.compile(r"^(ft2build\.h|freetype/.*)$"), re.compile(r"^platform/text\.cpp$")),
    (re.compile(r"^enet/.*$"), re.compile(r"^platform/endpoint[\w]*\.(h|cpp)$")),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_includes(root):
    """{file relative to root: [(line number, kind, target)]} for every .h and .cpp under root."""
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                found[rel] = [(n, m.group(1), m.group(2)) for n, line in enumerate(f, 1)
                              for m in [INCLUDE.match(line)] if m]
    return found


def layer_of(rel):
    top = rel.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS and "/" in rel else None


def unit_of(rel):
    return rel.rsplit(".", 1)[0]


def find_circles(edges):
    """Every circle of the unit graph, each once, as a list of units."""
    circles, state, stack = [], {}, []

    def visit(u):
        state[u] = "open"
        stack.append(u)
        for v in sorted(edges.get(u, ())):
            if state.get(v) == "open":
                circles.append(stack[stack.index(v):] + [v])
            elif v not in state:
                visit(v)
        stack.pop()
        state[u] = "done"

    for u in sorted(edges):
        if u not in state:
            visit(u)
    return circles


def check(root):
    files = read_includes(root)
    faults = []
    edges = {}
    where = {}
    for rel, includes in sorted(files.items()):
        mine = layer_of(rel)
        if mine is None:
            faults.append("%s:1: lies in no layer folder (%s)" % (rel, ", ".join(LAYERS)))
            continue
        for line, kind, target in includes:
            if kind == "<":
                for header, allowed in WRAPPERS:
                    if header.match(target) and not allowed.match(rel):
                        faults.append("%s:%d: includes <%s>, which only its wrapper in platform/ may include"
                                      % (rel, line, target))
                continue
            theirs = layer_of(target)
            if theirs is None:
                faults.append("%s:%d: includes \"%s\", which is in no layer folder" % (rel, line, target))
                continue
            if theirs > mine:
                faults.append("%s:%d: includes \"%s\": %s/ is above %s/" %
                              (rel, line, target, LAYERS[theirs], LAYERS[mine]))
            if unit_of(target) != unit_of(rel):
                edges.setdefault(unit_of(rel), set()).add(unit_of(target))
                where.setdefault((unit_of(rel), unit_of(target)), "%s:%d" % (rel, line))
    for circle in find_circles(edges):
        steps = ", ".join("%s (%s)" % (" -> ".join(pair), where[pair]) for pair in zip(circle, circle[1:]))
        faults.append("%s: include circle: %s" % (where[(circle[0], circle[1])].split(":")[0], steps))
    return files, faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    files, faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print("layers: %d fault(s) in %d files" % (len(faults), len(files)))
        return 1
    print("layers: %d files, every include goes down the layers (%s), no circle"
          % (len(files), " < ".join(LAYERS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
