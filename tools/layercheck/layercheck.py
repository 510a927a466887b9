#!/usr/bin/env python3
"""The layer check: every #include of the C++ sources against the table of layers.

    layercheck.py [--root DIR] [--table FILE]

Reads the table (tools/layercheck/layers.txt: which folder may include which, and which library
headers each may include), then every C++ source and header under DIR (the repository: the files
git knows of and the new ones it does not ignore; elsewhere every file below DIR but build*/ and
hidden folders). Prints one line for each include the table forbids,

    gallery/configs.cpp:12: "painting/tools_control.h" (painting): gallery may include only ...

and for each source in no layer of the table, and exits 1 when there is any; 0, with one summary
line, when there is none; 2 when the table cannot be read. The compiler does not catch an upward
include (every target exposes the same include root): this check does.
"""

import argparse
import fnmatch
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".c", ".cc", ".cpp", ".cxx", ".inc")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# <string>, <cstdint>, <unordered_map>: the standard library's headers, allowed everywhere.
STANDARD_HEADER_RE = re.compile(r"^[a-z][a-z0-9_]*$")
ANY = "*"


class TableError(Exception):
    pass


class Table:
    """The layers (folder -> the folders directly below) and the header rules, in table order."""

    def __init__(self):
        self.below = {}  # layer folder -> set of layer folders directly below, or ANY
        self.siblings = {}  # layer folder -> the other folders of its line
        self.header_rules = []  # (patterns, folders), first match wins
        self.reach = {}  # layer folder -> every layer below it (transitively), or ANY

    @staticmethod
    def read(path):
        table = Table()
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                if ":" not in line:
                    raise TableError(f"{path}:{number}: no ':' in '{line}'")
                left, right = (part.split() for part in line.split(":", 1))
                if not left:
                    raise TableError(f"{path}:{number}: nothing before ':'")
                if all(name.startswith("<") for name in left):
                    patterns = [name.strip("<>") for name in left]
                    table.header_rules.append((patterns, [f.rstrip("/") for f in right]))
                    continue
                if any(name.startswith("<") for name in left):
                    raise TableError(f"{path}:{number}: folders and headers on one line")
                folders = [name.rstrip("/") for name in left]
                for folder in folders:
                    if folder in table.below:
                        raise TableError(f"{path}:{number}: '{folder}' is named twice")
                    if right == [ANY]:
                        table.below[folder] = ANY
                    else:
                        table.below[folder] = {name.rstrip("/") for name in right}
                    table.siblings[folder] = [f for f in folders if f != folder]
        for folder, below in table.below.items():
            if below is ANY:
                continue
            for name in below:
                if name not in table.below:
                    raise TableError(f"{path}: '{folder}' names '{name}' below it, which is no layer")
        for folder in table.below:
            table.reach[folder] = table._reach(folder, [])
        return table

    def _reach(self, folder, path):
        below = self.below[folder]
        if below is ANY:
            return ANY
        if folder in path:
            raise TableError("the layers form a cycle: " + " -> ".join(path + [folder]))
        out = set()
        for name in below:
            out.add(name)
            more = self._reach(name, path + [folder])
            if more is ANY:
                raise TableError(f"'{folder}' lies over '{name}', which may include anything")
            out |= more
        return out

    def layer_of(self, relpath):
        """The longest folder of the table that holds relpath, or None."""
        best = None
        for folder in self.below:
            if relpath.startswith(folder + "/") and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def header_rule(self, header):
        for patterns, folders in self.header_rules:
            if any(fnmatch.fnmatchcase(header, p) for p in patterns):
                return patterns, folders
        return None


def source_files(root):
    """Paths relative to root, with '/' separators."""
    try:
        out = subprocess.run(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
            check=True, capture_output=True, text=True).stdout
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"], check=True,
                             capture_output=True, text=True).stdout.strip()
        if os.path.realpath(top) == os.path.realpath(root):
            names = sorted(set(out.splitlines()))
            return [n for n in names
                    if n.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(root, n))]
    except (OSError, subprocess.CalledProcessError):
        pass
    names = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and
                         not (rel == "." and d.startswith("build")))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                names.append(os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/"))
    return names


def quoted_target(root, relpath, included):
    """The repository path a quoted include names: beside the file when there is such a file (as
    the compiler looks first), else from the root."""
    beside = os.path.normpath(os.path.join(os.path.dirname(relpath), included)).replace(os.sep, "/")
    if not beside.startswith("../") and os.path.isfile(os.path.join(root, beside)):
        return beside
    return os.path.normpath(included).replace(os.sep, "/")


def describe(table, layer):
    reach = table.reach[layer]
    allowed = ", ".join(sorted(reach)) if reach else "nothing else"
    text = f"{layer} may include only itself and {allowed}"
    if table.siblings[layer]:
        text += f" (never its siblings {', '.join(table.siblings[layer])})"
    return text


def check(root, table, table_name):
    problems = []
    files = source_files(root)
    for relpath in files:
        layer = table.layer_of(relpath)
        if layer is None:
            problems.append(f"{relpath}: in no layer of {table_name}")
            continue
        if table.reach[layer] is ANY:
            continue
        try:
            with open(os.path.join(root, relpath), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError as e:
            problems.append(f"{relpath}: cannot be read ({e.strerror})")
            continue
        for number, line in enumerate(lines, 1):
            m = INCLUDE_RE.match(line)
            if not m:
                continue
            kind, included = m.groups()
            where = f"{relpath}:{number}"
            if kind == "<":
                if STANDARD_HEADER_RE.match(included):
                    continue
                rule = table.header_rule(included)
                if rule is None:
                    continue
                patterns, folders = rule
                if not any(relpath.startswith(folder + "/") for folder in folders):
                    problems.append(
                        f"{where}: <{included}>: only {', '.join(f + '/' for f in folders)} may "
                        f"include {' '.join('<' + p + '>' for p in patterns)} ({table_name})")
                continue
            target = quoted_target(root, relpath, included)
            target_layer = table.layer_of(target)
            if target_layer is None:
                problems.append(f'{where}: "{included}" is in no layer of {table_name}')
            elif target_layer != layer and target_layer not in table.reach[layer]:
                problems.append(f'{where}: "{included}" ({target_layer}): '
                                f"{describe(table, layer)} ({table_name})")
    return files, problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--table", default=os.path.join(here, "layers.txt"))
    args = parser.parse_args(argv)
    table_name = os.path.relpath(args.table, args.root)
    if table_name.startswith(".."):
        table_name = args.table
    try:
        table = Table.read(args.table)
    except (OSError, TableError) as e:
        print(f"layercheck: {e}", file=sys.stderr)
        return 2
    files, problems = check(args.root, table, table_name)
    for p in problems:
        print(p)
    if problems:
        print(f"layercheck: {len(problems)} forbidden include(s) or unplaced file(s) in "
              f"{len(files)} files")
        return 1
    print(f"layercheck: {len(files)} files, every include follows {table_name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
