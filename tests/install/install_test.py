#!/usr/bin/env python3
"""The installed Zelbar: `cmake --install` into a fresh temporary prefix, then what a user
and a programmer get there.

Usage: install_test.py CMAKE BUILD_DIR SOURCE_DIR VERSION LIBDIR CASE   (each CASE is one CTest
test; LIBDIR is the install's library folder below the prefix, "lib" unless the prefix is /usr)

  layout         exactly the files a user needs; the desktop entry passes
                 desktop-file-validate; objtool's manual page renders without warnings
  cmake_package  a project of its own builds against find_package(ZelbarModel) and runs
                 on a fixture (Zelbar::model), and compiles a display list (Zelbar::model_gl);
                 so does the README's example, taken from the README as it stands
  pkgconfig      the same reader, and the README's example with the README's command,
                 built with nothing but pkg-config's flags
  game           --help and --version without a display; the installed tree, moved
                 elsewhere, started from a folder without art, shows "Welcome:"; a missing
                 file names the folder it was looked for in
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

CMAKE, BUILD_DIR, SOURCE_DIR, VERSION, LIBDIR, CASE = sys.argv[1:7]
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(SOURCE_DIR, "tests", "fixtures", "model", "two_groups.obj")
# Every step is a child process that could hang; none may take longer than this.
STEP_TIMEOUT = 240

ART = (["pooltable.obj", "pooltable.mtl", "intro.png"] + ["%d.png" % n for n in range(1, 16)]
       + ["bumper.wav", "sunk_ball.wav", "ball_hit.wav", "hit_cue.wav"])
MODEL_CMAKE = ["ZelbarModelConfig.cmake", "ZelbarModelConfigVersion.cmake", "ZelbarModelTargets.cmake",
               "ZelbarModelGLTargets.cmake"]
EXPECTED = sorted(
    ["bin/zelbar", "bin/objtool", "share/applications/zelbar.desktop", "share/man/man1/objtool.1",
     "include/zelbar/model/model.h", LIBDIR + "/libzelbar_model.a", LIBDIR + "/libzelbar_model_gl.a",
     LIBDIR + "/pkgconfig/zelbar-model.pc", LIBDIR + "/pkgconfig/zelbar-model-gl.pc"]
    + ["share/icons/hicolor/%dx%d/apps/zelbar.png" % (s, s) for s in (48, 128, 256)]
    + ["share/zelbar/data/" + name for name in ART]
    + [LIBDIR + "/cmake/ZelbarModel/" + name for name in MODEL_CMAKE])
# The per-configuration parts of the exported targets: one file per export set.
PER_CONFIGURATION = re.compile("^" + re.escape(LIBDIR) + r"/cmake/ZelbarModel/ZelbarModel(GL)?Targets-[a-z]+\.cmake$")

# The model_info program's report on the fixture: five positions, a triangle, a quad, a
# triangle and a pentagon (1 + 2 + 1 + 3 triangles), the groups "default", "top" and
# "side", the materials "default", "red" and "green", spanning 1 by 1.5 by 0.
FIXTURE_REPORT = ("vertices: 5\ntriangles: 7\ngroups: 3\nmaterials: 3\nextents: 1 1.5 0\n"
                  "written triangles: 7\n")


# The README example's report on the same fixture, fitted to span 2 along y.
README_REPORT = "5 positions, 7 triangles, size 1.33333 x 2 x 0\n"


def readme_example(folder):
    """Writes the README's model-library example (its CMakeLists.txt and source) into
    folder; returns the README's shell line that builds it with pkg-config."""
    text = open(os.path.join(SOURCE_DIR, "README.md")).read()
    section = text.split("## Use the model library in your project", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```(\w+)\n(.*?)```", section, re.S)
    cmake = [body for kind, body in blocks if kind == "cmake"]
    cpp = [body for kind, body in blocks if kind == "cpp"]
    pkg = [line for kind, body in blocks if kind == "sh" for line in body.splitlines() if "pkg-config" in line]
    check(len(cmake) == 1 and len(cpp) == 1 and len(pkg) == 1,
          "the README's example wants one cmake block, one cpp block and one pkg-config line")
    os.makedirs(folder)
    with open(os.path.join(folder, "CMakeLists.txt"), "w") as f:
        f.write(cmake[0])
    source = re.search(r"add_executable\(\w+ (\S+)\)", cmake[0]).group(1)
    with open(os.path.join(folder, source), "w") as f:
        f.write(cpp[0])
    return pkg[0]


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(args, cwd=None, env=None, expect=0):
    r = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=STEP_TIMEOUT)
    check(expect is None or r.returncode == expect,
          "%s exited with %s, want %s\nstdout:\n%s\nstderr:\n%s"
          % (" ".join(args), r.returncode, expect, r.stdout, r.stderr))
    return r


def install(tmp):
    prefix = os.path.join(tmp, "prefix")
    run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix])
    return prefix


def files_below(folder):
    found = []
    for top, _, names in os.walk(folder):
        for name in names:
            found.append(os.path.relpath(os.path.join(top, name), folder))
    return sorted(found)


# -- cases ----------------------------------------------------------------------------

def case_layout(tmp):
    prefix = install(tmp)
    files = files_below(prefix)
    plain = [f for f in files if not PER_CONFIGURATION.match(f)]
    check(plain == EXPECTED, "installed files differ:\n  extra: %s\n  missing: %s"
          % (sorted(set(plain) - set(EXPECTED)), sorted(set(EXPECTED) - set(plain))))
    check(len(files) - len(plain) == 2, "want one per-configuration file per export set: %s" % files)
    for program in ("bin/zelbar", "bin/objtool"):
        check(os.access(os.path.join(prefix, program), os.X_OK), program + " is not executable")
    for name in ART:
        with open(os.path.join(SOURCE_DIR, "data", name), "rb") as a, \
                open(os.path.join(prefix, "share/zelbar/data", name), "rb") as b:
            check(a.read() == b.read(), name + " differs from data/")

    desktop = os.path.join(prefix, "share/applications/zelbar.desktop")
    r = run(["desktop-file-validate", desktop])
    check(r.stdout.strip() == "" and r.stderr.strip() == "", "desktop-file-validate: " + r.stdout + r.stderr)
    groups, group = {}, None
    for line in open(desktop).read().splitlines():
        if line.startswith("["):
            group = groups.setdefault(line.strip("[]"), {})
        elif "=" in line and group is not None:
            key, value = line.split("=", 1)
            group[key] = value
    entry = groups.get("Desktop Entry", {})
    check(entry.get("Exec") == "zelbar" and entry.get("Icon") == "zelbar",
          "the entry must start the installed zelbar with its icon: %s" % entry)
    real = groups.get("Desktop Action real-table", {})
    check("real-table" in entry.get("Actions", "").split(";") and real.get("Exec") == "zelbar --table real"
          and real.get("Name") == "Play on the real table",
          "the entry's second action must start zelbar on the real table: %s" % groups)

    page = os.path.join(prefix, "share/man/man1/objtool.1")
    r = run(["groff", "-mandoc", "-Tutf8", "-ww", page], env=dict(os.environ, LC_ALL="C.UTF-8"))
    check(r.stderr == "", "groff warnings:\n" + r.stderr)
    text = re.sub(".\b", "", r.stdout)   # no bold or underline overstrikes
    for words in ("objtool - inspect and convert Wavefront OBJ models", "objtool info FILE",
                  "objtool convert IN OUT", "EXIT STATUS", "Zelbar %s" % VERSION):
        check(words in text, "the manual page lacks %r:\n%s" % (words, text))
    # Every option the installed objtool knows has its entry, with its argument.
    usage = run([os.path.join(prefix, "bin", "objtool"), "--help"]).stdout
    options = re.findall(r"^\s+(?:objtool )?(--[a-z-]+(?: [A-Z]+)?)", usage, re.M)
    check(len(options) >= 10, "objtool --help shows too few options:\n" + usage)
    for option in options:
        check(re.search(r"^\s+" + re.escape(option) + r"(\s|$)", text, re.M),
              "the manual page has no entry for %r:\n%s" % (option, text))


def case_cmake_package(tmp):
    # Moved after the install: the exported targets find the prefix from their own place.
    prefix = os.path.join(tmp, "moved")
    os.rename(install(tmp), prefix)
    build = os.path.join(tmp, "consumer")
    # The prefix is all the project is told; the build and source trees stay out of it.
    run([CMAKE, "-S", os.path.join(HERE, "consumer"), "-B", build, "-DCMAKE_PREFIX_PATH=" + prefix])
    run([CMAKE, "--build", build])
    r = run([os.path.join(build, "model_info"), FIXTURE, os.path.join(tmp, "out.obj")])
    check(r.stdout == FIXTURE_REPORT, "model_info printed:\n%s\nwant:\n%s" % (r.stdout, FIXTURE_REPORT))
    r = run([os.path.join(build, "model_list"), FIXTURE])
    check(r.stdout == "display list: made\n", "model_list printed: %r" % r.stdout)

    example = os.path.join(tmp, "readme")
    readme_example(example)
    run([CMAKE, "-S", example, "-B", os.path.join(example, "build"), "-DCMAKE_PREFIX_PATH=" + prefix])
    run([CMAKE, "--build", os.path.join(example, "build")])
    r = run([os.path.join(example, "build", "model_summary"), FIXTURE])
    check(r.stdout == README_REPORT, "the README's example printed %r, want %r" % (r.stdout, README_REPORT))


def case_pkgconfig(tmp):
    prefix = install(tmp)
    # Moved after the install: the modules find the prefix from their own place.
    moved = os.path.join(tmp, "moved")
    os.rename(prefix, moved)
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(moved, LIBDIR, "pkgconfig"))
    flags = run(["pkg-config", "--cflags", "--libs", "zelbar-model"], env=env).stdout.split()
    check(run(["pkg-config", "--modversion", "zelbar-model"], env=env).stdout.strip() == VERSION,
          "pkg-config reports another version")
    program = os.path.join(tmp, "model_info")
    run(["c++", "-std=c++17", os.path.join(HERE, "consumer", "model_info.cpp"), "-o", program] + flags)
    r = run([program, FIXTURE, os.path.join(tmp, "out.obj")])
    check(r.stdout == FIXTURE_REPORT, "model_info printed:\n%s" % r.stdout)
    # Static libraries: the drawing part before the core, OpenGL after both.
    gl = [f for f in run(["pkg-config", "--libs", "zelbar-model-gl"], env=env).stdout.split()
          if f.startswith("-l")]
    check(gl == ["-lzelbar_model_gl", "-lzelbar_model", "-lGL"], "zelbar-model-gl links %s" % gl)

    # The README's own command, in the folder of the README's example.
    example = os.path.join(tmp, "readme")
    command = readme_example(example)
    run(["bash", "-c", "set -e; " + command], cwd=example, env=env)
    r = run([os.path.join(example, "a.out"), FIXTURE])
    check(r.stdout == README_REPORT, "the README's example printed %r" % r.stdout)


def start_game(binary, cwd, env):
    sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
    import xdrive
    return xdrive.Game(binary, cwd=cwd, env=env)


def failing_start(binary, cwd, env, message):
    game = start_game(binary, cwd, env)
    try:
        status = game.wait_exit(timeout=60)
        check(status == 1, "exit status %s, want 1; stderr %r" % (status, game.stderr()))
        check(game.stderr().endswith(message), "stderr %r, want it to end with %r" % (game.stderr(), message))
    finally:
        game.kill()


def case_game(tmp):
    tmp = os.path.realpath(tmp)
    prefix = install(tmp)
    # The whole tree moves: the game finds its art from where it lies now.
    moved = os.path.join(tmp, "moved")
    os.rename(prefix, moved)
    binary = os.path.join(moved, "bin", "zelbar")
    art = os.path.join(moved, "share", "zelbar", "data")
    elsewhere = os.path.join(tmp, "elsewhere")
    os.mkdir(elsewhere)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("ZELBAR_DATA", None)

    # No display needed for either.
    quiet = dict(env)
    quiet.pop("DISPLAY", None)
    r = run([binary, "--version"], cwd=elsewhere, env=quiet)
    check(r.stdout == "zelbar %s\n" % VERSION, "--version printed %r" % r.stdout)
    r = run([binary, "--help"], cwd=elsewhere, env=quiet)
    check(r.stdout.startswith("Usage: zelbar"), "--help printed %r" % r.stdout)
    for line in ("  ZELBAR_DATA                      (not set)\n",
                 "  data/ in the working directory   %s/data (holds none of the art)\n" % elsewhere,
                 "  the installed art folder         %s\n" % art,
                 "Reading the art from: %s\n" % art):
        check(line in r.stdout, "--help lacks %r:\n%s" % (line, r.stdout))

    game = start_game(binary, elsewhere, env)
    try:
        game.wait_window(timeout=60)
        game.wait_welcome(timeout=60)
        check("rror" not in game.stderr(), "errors: " + game.stderr())
        game.key("q")
        status = game.wait_exit(timeout=60)
        check(status == 1, "exit status after Quit is %s, want 1" % status)
    finally:
        game.kill()

    # ZELBAR_DATA names a copy of the art with one file missing: the message names it.
    for missing, message in [("intro.png", "Error: couldn't load texture image! 0 (looked in {d})\n"),
                             ("9.png", "Error: couldn't load texture image! 9 (looked in {d})\n"),
                             ("pooltable.obj", "glmReadOBJ() failed: can't open data file \"{d}/pooltable.obj\".\n")]:
        copy = os.path.join(tmp, "art")
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(art, copy)
        os.remove(os.path.join(copy, missing))
        failing_start(binary, elsewhere, dict(env, ZELBAR_DATA=copy), message.format(d=copy))

    # The same from the installed folder itself.
    os.remove(os.path.join(art, "intro.png"))
    failing_start(binary, elsewhere, env, "Error: couldn't load texture image! 0 (looked in %s)\n" % art)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    # Short paths: the model library cuts long file names in its messages.
    with tempfile.TemporaryDirectory(prefix="zi-") as scratch:
        CASES[CASE](scratch)
    print("install %s: passed" % CASE)
