#!/usr/bin/env python3
"""scripts/install-deps beside another package manager: it waits for apt's locks for a
bounded time and says so, instead of failing at once.

The real apt-get runs, against a package database of the test's own (APT_CONFIG and
DPKG_ADMINDIR name scratch folders): dpkg-query finds two of the project's packages
missing, apt finds them installed, so the install changes nothing and needs no
network. The test holds that database's locks as another apt would (fcntl locks).

Usage: install_deps_test.py SOURCE_DIR CASE   (each CASE is one CTest test)"""

import fcntl
import os
import subprocess
import sys
import tempfile
import time

SOURCE_DIR, CASE = sys.argv[1:3]
SCRIPT = os.path.join(SOURCE_DIR, "scripts", "install-deps")
MISSING = ["cmake", "make"]  # in the order of the script's list


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def project_packages():
    listing = subprocess.run(
        ["bash", "-c", 'eval "$(sed -n "/^PACKAGES=(/,/^)/p" "$1")"; printf "%s\\n" "${PACKAGES[@]}"',
         "-", SCRIPT], check=True, capture_output=True, text=True).stdout
    return listing.split()


def status_file(path, packages, arch):
    with open(path, "w") as f:
        for p in packages:
            f.write("Package: %s\nStatus: install ok installed\nVersion: 1.0\nArchitecture: %s\n"
                    "Maintainer: nobody <nobody@example.org>\nDescription: stand-in\n\n" % (p, arch))


def scratch_apt(tmp):
    """The environment of a run against the scratch database, and its lock files."""
    arch = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                          text=True).stdout.strip()
    root = os.path.join(tmp, "root")
    for folder in ("var/lib/dpkg/updates", "var/lib/apt/lists/partial", "var/cache/apt/archives/partial",
                   "etc/apt/apt.conf.d", "etc/apt/sources.list.d", "etc/apt/preferences.d", "var/log/apt",
                   "dpkg-query/updates"):
        os.makedirs(os.path.join(root, folder))
    open(os.path.join(root, "etc/apt/sources.list"), "w").close()
    status_file(os.path.join(root, "var/lib/dpkg/status"), MISSING, arch)
    status_file(os.path.join(root, "dpkg-query/status"),
                [p for p in project_packages() if p not in MISSING], arch)
    config = os.path.join(tmp, "apt.conf")
    with open(config, "w") as f:
        f.write('Dir "%s/";\nDir::State::status "%s/var/lib/dpkg/status";\nDir::Etc::main "/dev/null";\n'
                'Dir::Etc::parts "%s/etc/apt/apt.conf.d";\nDir::Log "%s/var/log/apt";\n'
                % (root, root, root, root))
    env = dict(os.environ, APT_CONFIG=config, DPKG_ADMINDIR=os.path.join(root, "dpkg-query"))
    if os.getuid() != 0:
        # The script asks sudo for apt-get; the scratch database needs no root.
        stubs = os.path.join(tmp, "bin")
        os.mkdir(stubs)
        with open(os.path.join(stubs, "sudo"), "w") as f:
            f.write('#!/bin/sh\nexec "$@"\n')
        os.chmod(os.path.join(stubs, "sudo"), 0o755)
        env["PATH"] = stubs + ":" + env["PATH"]
    locks = {"dpkg": os.path.join(root, "var/lib/dpkg/lock-frontend"),
             "lists": os.path.join(root, "var/lib/apt/lists/lock")}
    return env, locks


def hold(path, seconds):
    """Another process that holds the lock as apt does, for `seconds`; returns once it holds it."""
    holder = subprocess.Popen(
        [sys.executable, "-c",
         "import fcntl, sys, time\n"
         "f = open(sys.argv[1], 'a')\n"
         "fcntl.lockf(f, fcntl.LOCK_EX)\n"
         "print('held', flush=True)\n"
         "time.sleep(float(sys.argv[2]))\n", path, str(seconds)],
        stdout=subprocess.PIPE, text=True)
    check(holder.stdout.readline().strip() == "held", "the stand-in package manager took no lock")
    return holder


# case: lock held (None: none), for how long, the script's limit, whether it succeeds
CASES = {
    "free": (None, 0, 60, True),
    "dpkg_lock": ("dpkg", 4, 60, True),
    "lists_lock": ("lists", 4, 60, True),
    "dpkg_lock_past_the_limit": ("dpkg", 60, 3, False),
    "lists_lock_past_the_limit": ("lists", 60, 3, False),
}


def run_case(name, lock, seconds, limit, succeeds):
    with tempfile.TemporaryDirectory() as tmp:
        env, locks = scratch_apt(tmp)
        env["INSTALL_DEPS_LOCK_TIMEOUT"] = str(limit)
        holder = hold(locks[lock], seconds) if lock else None
        try:
            start = time.monotonic()
            r = subprocess.run([SCRIPT], env=env, capture_output=True, text=True, timeout=limit + 60)
            took = time.monotonic() - start
        finally:
            if holder:
                holder.kill()
                holder.wait()
    said = r.stderr
    check("installing cmake make" in r.stdout, "%s: the script found other packages missing:\n%s%s"
          % (name, r.stdout, said))
    waiting = "waiting up to %d s" % limit
    if succeeds:
        check(r.returncode == 0, "%s: exit status %d:\n%s" % (name, r.returncode, said))
        if lock:
            check(took >= seconds - 1, "%s: done in %.1f s, while the lock was held for %d s" % (name, took, seconds))
            check(waiting in said and "process" in said, "%s: no word of the wait:\n%s" % (name, said))
        else:
            check(said == "", "%s: said %r" % (name, said))
    else:
        check(r.returncode == 1, "%s: exit status %d, want 1:\n%s" % (name, r.returncode, said))
        check(took < limit + 30, "%s: gave up only after %.1f s, limit %d s" % (name, took, limit))
        check(waiting in said, "%s: no word of the wait:\n%s" % (name, said))
        check("still held after %d s" % limit in said, "%s: no word of giving up:\n%s" % (name, said))


run_case(CASE, *CASES[CASE])
