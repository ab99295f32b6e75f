#!/usr/bin/env python3
"""Every include line of the project's C++ files that names a project header against
the allowed edges between folders, read from the table in the README's Layout section.
A `#include "..."` with a folder in it names a project header; a `#include <...>` does
when its path is a file of the project (an installed user's `<model/model.h>`), while
system headers such as `<GL/gl.h>` are left alone.

usage: check_includes.py SOURCE_DIR

A folder of shell/, game/, views/, model/ and platform/ may include its own headers and
those of the folders its row names. Under tools/, tests/ and bench/ each subfolder
stands alone: its own headers, tests/support/ where the row allows it, and the product
folders its row names. Prints each edge the table does not allow and fails on any."""

import os
import re
import sys

GROUPED = ("tools", "tests", "bench")  # folders whose subfolders are units of their own
SKIPPED = {"build", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)')


def allowed_edges(readme):
    """{folder: set of folders it may include from}, from the Layout table's rows."""
    text = open(readme, encoding="utf-8").read()
    section = text.split("\n## Layout", 1)[1].split("\n## ", 1)[0]
    rules = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not cells[0].startswith("`"):
            continue
        folder = cells[0].strip("`").rstrip("/")
        rules[folder] = {name.rstrip("/") for name in re.findall(r"`([^`]+)`", cells[2])}
    if not rules:
        sys.exit("check_includes: no Layout table with a third column in " + readme)
    return rules


def unit(path):
    """The folder an edge starts or ends at: the top folder, or for tools/, tests/ and
    bench/ the subfolder (tests/support)."""
    parts = path.split("/")
    if parts[0] in GROUPED and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def main():
    source = os.path.abspath(sys.argv[1])
    rules = allowed_edges(os.path.join(source, "README.md"))
    problems, edges = [], 0
    for root, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(root, name), source)
            here = unit(path)
            top = path.split("/")[0]
            if top not in rules:
                problems.append("%s: its folder %s/ is not in the README's Layout table" % (path, top))
                continue
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted, angled = match.groups()
                    header = quoted or angled
                    if "/" not in header:
                        continue  # a header beside the file, or a system one
                    if angled and not (header.split("/")[0] in rules
                                       and os.path.isfile(os.path.join(source, header))):
                        continue  # a system header
                    there = unit(header)
                    edges += 1
                    if there != here and there not in rules[top]:
                        shown = '"%s"' % header if quoted else "<%s>" % header
                        problems.append('%s:%d: includes %s: %s/ may not include from %s/'
                                        % (path, number, shown, here, there))
    for problem in problems:
        print(problem)
    print("%d include lines checked, %d not allowed" % (edges, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
