#!/usr/bin/env python3
"""Reads the table model with the model library's tool and fails on any warning it prints."""

import subprocess
import sys

BAD = ("warning", "can't find", "unknown token", "w/o a triangle", "failed")


def main():
    tool, obj = sys.argv[1], sys.argv[2]
    run = subprocess.run([tool, "info", obj], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    out = run.stdout + run.stderr
    print(out)
    bad = [l for l in out.splitlines() if any(b in l.lower() for b in BAD)]
    if run.returncode != 0:
        print("FAIL: objtool exited with", run.returncode)
        return 1
    if bad:
        print("FAIL: the model library complained:\n" + "\n".join(bad))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
