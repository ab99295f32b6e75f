#!/usr/bin/env python3
"""The installed Zelbar: `cmake --install` into a fresh temporary prefix, then what a user
and a programmer get there.

Usage: install_test.py CMAKE BUILD_DIR SOURCE_DIR VERSION LIBDIR LIBKIND CASE   (each CASE is
one CTest test; LIBDIR is the install's library folder below the prefix, "lib" unless the
prefix is /usr; LIBKIND is "static" or "shared", how the model library was built)

Each install runs the install rules of packaging/ (all the project has) on their own, with
the record for uninstall in the case's temporary folder, so the build folder's manifests
stay those of the user's own last install.

  layout         exactly the files a user needs; the desktop entry passes
                 desktop-file-validate, the AppStream record appstreamcli; the copyright
                 file, the AppStream record, the pkg-config modules and the programs'
                 --version name the licence of LICENSE, with its terms; the manual pages
                 (zelbar, objtool, zelbar-sim) render without warnings and objtool's describes
                 every option; the installed zelbar-sim plays a break, and the installed
                 Python module (when built, ZELBAR_PYTHON_MODULE) the same break
  cmake_package  a project of its own builds against find_package(ZelbarModel) and runs
                 on a fixture (Zelbar::model), and compiles a display list (Zelbar::model_gl);
                 so does the README's example, taken from the README as it stands
  pkgconfig      the same reader, and the README's example with the README's command,
                 built with nothing but pkg-config's flags
  game           --help and --version without a display; the installed tree, moved
                 elsewhere, started from a folder without art, shows "Welcome:"; a missing
                 file names the folder it was looked for in; without any art the message
                 names every place and the ways out; an unknown option gets the usage
                 line and status 2; the window carries the desktop's class, the process
                 id and the installed icons
  uninstall      installs twice into a prefix with a space beside files of others, then
                 the uninstall target removes exactly the install and the folders it made
  deb            cpack -G DEB: the package's control fields and contents (the Python
                 module in lib/python3/dist-packages, where it imports); lintian finds
                 no error
"""

import gzip
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

CMAKE, BUILD_DIR, SOURCE_DIR, VERSION, LIBDIR, LIBKIND, CASE = sys.argv[1:8]
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(SOURCE_DIR, "tests", "fixtures", "model", "two_groups.obj")
# Every step is a child process that could hang; none may take longer than this.
STEP_TIMEOUT = 240

ART = (["pooltable.obj", "pooltable.mtl", "intro.png"] + ["%d.png" % n for n in range(1, 16)]
       + ["bumper.wav", "sunk_ball.wav", "ball_hit.wav", "hit_cue.wav"]
       + ["cloth.png", "wood.png", "room.png"])
MODEL_CMAKE = ["ZelbarModelConfig.cmake", "ZelbarModelConfigVersion.cmake", "ZelbarModelTargets.cmake",
               "ZelbarModelGLTargets.cmake"]
APPSTREAM_ID = "io.github.zelbar.Zelbar"
# A shared library comes as the file, its SONAME's link and the link to build against.
SONAME_VERSION = ".".join(VERSION.split(".")[:2])
LIBRARIES = (["lib%s.a" % name for name in ("zelbar_model", "zelbar_model_gl")] if LIBKIND == "static" else
             ["lib%s.so%s" % (name, suffix) for name in ("zelbar_model", "zelbar_model_gl")
              for suffix in ("", "." + SONAME_VERSION, "." + VERSION + ".0")])
EXPECTED = sorted(
    ["bin/zelbar", "bin/objtool", "bin/zelbar-sim", "share/applications/zelbar.desktop",
     "share/man/man1/objtool.1.gz", "share/man/man1/zelbar-sim.1.gz",
     "share/man/man6/zelbar.6.gz", "share/metainfo/%s.metainfo.xml" % APPSTREAM_ID,
     "share/doc/zelbar/copyright", "share/doc/zelbar/changelog.gz",
     "include/zelbar/model/model.h", LIBDIR + "/pkgconfig/zelbar-model.pc", LIBDIR + "/pkgconfig/zelbar-model-gl.pc"]
    + [LIBDIR + "/" + name for name in LIBRARIES]
    + ["share/icons/hicolor/%dx%d/apps/zelbar.png" % (s, s) for s in (48, 128, 256)]
    + ["share/zelbar/data/" + name for name in ART]
    + [LIBDIR + "/cmake/ZelbarModel/" + name for name in MODEL_CMAKE])
# The Python module, when it is built: its path under the prefix, and the interpreter.
PYTHON_MODULE = os.environ.get("ZELBAR_PYTHON_MODULE", "")
PYTHON = os.environ.get("ZELBAR_PYTHON", "")
if PYTHON_MODULE:
    EXPECTED = sorted(EXPECTED + [PYTHON_MODULE])
# The Debian package keeps it where Debian's Python packages live.
DEB_PYTHON_MODULE = "lib/python3/dist-packages/" + os.path.basename(PYTHON_MODULE)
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


def licence():
    """LICENSE's copyright line and its terms (what follows that line), as lines."""
    lines = open(os.path.join(SOURCE_DIR, "LICENSE")).read().strip().splitlines()
    check(lines[0] == "MIT License" and lines[2].startswith("Copyright (c) "), "LICENSE: %s" % lines[:3])
    return lines[2], lines[4:]


def version_answer(program):
    """What --version must print: the program's name and version, then the licence line."""
    return "%s %s\nMIT licence, %s\n" % (program, VERSION, licence()[0])


def check_copyright_file(path):
    """Debian's machine-readable copyright file: every file under LICENSE's terms, by
    the holder LICENSE names, with the whole text."""
    paragraphs = [p for p in open(path).read().split("\n\n") if p.strip()]
    check(paragraphs[0].startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"),
          "copyright: no format line:\n" + paragraphs[0])
    holder = licence()[0][len("Copyright (c) "):]
    check("Files: *\nCopyright: %s\nLicense: Expat" % holder in paragraphs, "copyright: no stanza for all files by %r "
          "under Expat (Debian's name for this MIT text):\n%s" % (holder, "\n\n".join(paragraphs)))
    texts = [p.splitlines() for p in paragraphs if p.startswith("License: Expat\n")]
    check(len(texts) == 1, "copyright: want one paragraph with the Expat text")
    terms = [line[1:] if line != " ." else "" for line in texts[0][1:]]
    check(terms == licence()[1], "copyright: the Expat text differs from LICENSE's terms")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(args, cwd=None, env=None, expect=0):
    r = subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=STEP_TIMEOUT)
    check(expect is None or r.returncode == expect,
          "%s exited with %s, want %s\nstdout:\n%s\nstderr:\n%s"
          % (" ".join(args), r.returncode, expect, r.stdout, r.stderr))
    return r


def install(tmp, prefix=None):
    """Installs into prefix (tmp/prefix by default) and returns it; the record for
    uninstall goes to tmp/manifest.txt."""
    prefix = prefix or os.path.join(tmp, "prefix")
    run([CMAKE, "-DCMAKE_INSTALL_PREFIX=" + prefix, "-P", os.path.join(BUILD_DIR, "packaging", "cmake_install.cmake")],
        env=dict(os.environ, ZELBAR_INSTALL_MANIFEST=os.path.join(tmp, "manifest.txt")))
    return prefix


def manual_text(page):
    """The page (compressed, as installed) as man shows it, checked by groff and man for
    warnings."""
    source = gzip.open(page, "rt").read()
    r = subprocess.run(["groff", "-mandoc", "-Tutf8", "-ww", "-z"], input=source, capture_output=True, text=True,
                       timeout=STEP_TIMEOUT, env=dict(os.environ, LC_ALL="C.UTF-8"))
    check(r.returncode == 0, "groff failed on %s:\n%s" % (page, r.stderr))
    check(r.stderr == "", "groff warnings on %s:\n%s" % (page, r.stderr))
    r = run(["man", "--warnings", "-l", page], env=dict(os.environ, LC_ALL="C.UTF-8", MANPAGER="cat", MANWIDTH="80"))
    check(r.stderr == "", "man warnings on %s:\n%s" % (page, r.stderr))
    return re.sub(".\b", "", r.stdout)   # no bold or underline overstrikes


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
    for program in ("bin/zelbar", "bin/objtool", "bin/zelbar-sim"):
        check(os.access(os.path.join(prefix, program), os.X_OK), program + " is not executable")
    if PYTHON_MODULE:
        # The installed module plays the break as the installed zelbar-sim does.
        script = ("import json, sys, zelbar; s = zelbar.simulate(speed=300); "
                  "print(json.dumps([float(s['duration']), len(s['events'])]))")
        env = dict(os.environ, PYTHONPATH=os.path.join(prefix, os.path.dirname(PYTHON_MODULE)))
        r = run([PYTHON, "-c", script], cwd=tmp, env=env)
        shot = json.loads(subprocess.run([os.path.join(prefix, "bin", "zelbar-sim")],
                                         input='{"shot": {"aim": [0, 1], "speed": 300}}',
                                         capture_output=True, text=True).stdout)
        check(json.loads(r.stdout) == [shot["duration"], len(shot["events"])],
              "the installed module's break: %s" % r.stdout)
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

    check(entry.get("StartupWMClass") == "zelbar", "the entry must name the window's class: %s" % entry)

    metainfo = os.path.join(prefix, "share/metainfo/%s.metainfo.xml" % APPSTREAM_ID)
    r = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo], expect=None)
    check(r.returncode == 0, "appstreamcli validate:\n" + r.stdout + r.stderr)
    record = open(metainfo).read()
    for words in ("<project_license>MIT</project_license>",
                  "<launchable type=\"desktop-id\">zelbar.desktop</launchable>", "<content_rating type=\"oars-1.1\"",
                  "<screenshot type=\"default\">", "<release version=\"%s\"" % VERSION):
        check(words in record, "the AppStream record lacks %r" % words)

    check_copyright_file(os.path.join(prefix, "share/doc/zelbar/copyright"))
    for module in ("zelbar-model", "zelbar-model-gl"):
        fields = open(os.path.join(prefix, LIBDIR, "pkgconfig", module + ".pc")).read().splitlines()
        check("License: MIT" in fields, "%s.pc names no licence" % module)
    for program in ("objtool", "zelbar-sim"):
        r = run([os.path.join(prefix, "bin", program), "--version"])
        check(r.stdout == version_answer(program), "%s --version printed %r" % (program, r.stdout))

    text = manual_text(os.path.join(prefix, "share/man/man6/zelbar.6.gz"))
    for words in ("zelbar - free-play 3D billiards table", "ZELBAR_DATA", "EXIT STATUS", "Zelbar %s" % VERSION,
                  "--help", "--version", "--table TABLE", "-display NAME", "-geometry WxH+X+Y", "-iconic",
                  "-direct, -indirect", "-gldebug, -sync", "share/zelbar/data", "MIT licence"):
        check(words in text, "the game's manual page lacks %r:\n%s" % (words, text))

    page = os.path.join(prefix, "share/man/man1/objtool.1.gz")
    text = manual_text(page)
    for words in ("objtool - inspect and convert Wavefront OBJ models", "objtool info FILE",
                  "objtool convert IN OUT", "EXIT STATUS", "Zelbar %s" % VERSION, "MIT licence"):
        check(words in text, "the manual page lacks %r:\n%s" % (words, text))
    # Every option the installed objtool knows has its entry, with its argument.
    usage = run([os.path.join(prefix, "bin", "objtool"), "--help"]).stdout
    options = re.findall(r"^\s+(?:objtool )?(--[a-z-]+(?: [A-Z]+)?)", usage, re.M)
    check(len(options) >= 10, "objtool --help shows too few options:\n" + usage)
    for option in options:
        check(re.search(r"^\s+" + re.escape(option) + r"(\s|$)", text, re.M),
              "the manual page has no entry for %r:\n%s" % (option, text))

    text = manual_text(os.path.join(prefix, "share/man/man1/zelbar-sim.1.gz"))
    for words in ("play one stroke", "--table", "EXIT STATUS", "Zelbar %s" % VERSION, "MIT licence"):
        check(words in text, "zelbar-sim's manual page lacks %r:\n%s" % (words, text))
    # The installed simulator plays the rack's break.
    r = subprocess.run([os.path.join(prefix, "bin", "zelbar-sim")], input='{"shot": {"aim": [0, 1], "speed": 300}}',
                       capture_output=True, text=True, timeout=STEP_TIMEOUT)
    check(r.returncode == 0 and r.stdout.startswith('{"events":[{"time":0.0,"kind":"strike"'),
          "the installed zelbar-sim: %s %s" % (r.stdout[:200], r.stderr))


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
    # Shared libraries outside the loader's folders: found as a user would find them.
    env["LD_LIBRARY_PATH"] = os.path.join(moved, LIBDIR)
    check(run(["pkg-config", "--modversion", "zelbar-model"], env=env).stdout.strip() == VERSION,
          "pkg-config reports another version")
    program = os.path.join(tmp, "model_info")
    run(["c++", "-std=c++17", os.path.join(HERE, "consumer", "model_info.cpp"), "-o", program] + flags)
    r = run([program, FIXTURE, os.path.join(tmp, "out.obj")], env=env)
    check(r.stdout == FIXTURE_REPORT, "model_info printed:\n%s" % r.stdout)
    # The drawing part before the core, OpenGL after both.
    gl = [f for f in run(["pkg-config", "--libs", "zelbar-model-gl"], env=env).stdout.split()
          if f.startswith("-l")]
    check(gl == ["-lzelbar_model_gl", "-lzelbar_model", "-lGL"], "zelbar-model-gl links %s" % gl)

    # The README's own command, in the folder of the README's example.
    example = os.path.join(tmp, "readme")
    command = readme_example(example)
    run(["bash", "-c", "set -e; " + command], cwd=example, env=env)
    r = run([os.path.join(example, "a.out"), FIXTURE], env=env)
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


def x_property(window, name):
    """The property's values as xprop prints them, split at commas; [] when unset.
    Numbers stay numbers (xprop would draw an icon as a picture of characters), all of
    them (it stops at 250,000 bytes unless told)."""
    r = run(["xprop", "-id", window, "-notype", "-len", "1000000", "-f", "_NET_WM_ICON", "32c", name])
    value = r.stdout.split("=", 1)[1] if "=" in r.stdout else ""
    return [v.strip() for v in value.replace("\n", " ").split(",") if v.strip()]


def check_window_identity(window, pid, prefix):
    """The desktop's view of the window: class, process id and the installed icons."""
    check(x_property(window, "WM_CLASS") == ['"zelbar"', '"zelbar"'], "WM_CLASS: %s" % x_property(window, "WM_CLASS"))
    check(x_property(window, "_NET_WM_PID") == [str(pid)], "_NET_WM_PID: %s" % x_property(window, "_NET_WM_PID"))
    check(x_property(window, "WM_CLIENT_MACHINE") != [], "no WM_CLIENT_MACHINE beside the process id")
    cardinals = [int(v) for v in x_property(window, "_NET_WM_ICON")]
    sys.path.insert(0, os.path.join(SOURCE_DIR, "tools", "art"))
    from artpng import decode_png_rgba
    for size in (48, 128, 256):
        check(len(cardinals) >= 2 and cardinals[:2] == [size, size], "_NET_WM_ICON: want %d by %d next, have %s"
              % (size, size, cardinals[:2]))
        pixels, cardinals = cardinals[2:2 + size * size], cardinals[2 + size * size:]
        width, height, rgba = decode_png_rgba(open(os.path.join(
            prefix, "share/icons/hicolor/%dx%d/apps/zelbar.png" % (size, size)), "rb").read())
        want = [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2] for i in range(0, len(rgba), 4)]
        check((width, height) == (size, size) and pixels == want,
              "the %d-pixel icon differs from the installed one" % size)
    check(cardinals == [], "_NET_WM_ICON holds %d values more than the three icons" % len(cardinals))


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
    check(r.stdout == version_answer("zelbar"), "--version printed %r" % r.stdout)
    r = run([binary, "--help"], cwd=elsewhere, env=quiet)
    check(r.stdout.startswith("Usage: zelbar"), "--help printed %r" % r.stdout)
    for line in ("  ZELBAR_DATA                      (not set)\n",
                 "  data/ in the working directory   %s/data (holds none of the art)\n" % elsewhere,
                 "  the installed art folder         %s\n" % art,
                 "Reading the art from: %s\n" % art):
        check(line in r.stdout, "--help lacks %r:\n%s" % (line, r.stdout))

    # An option the game does not know: the usage line, status 2, no window.
    for args, mistake in [(["--bogus"], "unknown option '--bogus'"), (["-h"], "unknown option '-h'"),
                          (["-iconic", "--table"], "--table needs a value, real or classic")]:
        r = run([binary] + args, cwd=elsewhere, env=quiet, expect=2)
        check(r.stdout == "" and r.stderr.startswith("zelbar: %s\nUsage: zelbar " % mistake)
              and "zelbar --help" in r.stderr, "%s: stdout %r, stderr %r" % (args, r.stdout, r.stderr))

    # No art anywhere: before any window, every place looked in and the ways out.
    hidden = art + ".away"
    os.rename(art, hidden)
    try:
        r = run([binary], cwd=elsewhere, env=quiet, expect=1)
    finally:
        os.rename(hidden, art)
    for words in ("ZELBAR_DATA (not set)", "%s/data (holds none of the art)" % elsewhere, "%s (missing)" % art,
                  "Set ZELBAR_DATA", "zelbar --help"):
        check(words in r.stderr, "the message without art lacks %r:\n%s" % (words, r.stderr))

    game = start_game(binary, elsewhere, env)
    try:
        window = game.wait_window(timeout=60)
        game.wait_welcome(timeout=60)
        check("rror" not in game.stderr(), "errors: " + game.stderr())
        check_window_identity(window, game.proc.pid, moved)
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


def case_uninstall(tmp):
    # The build folder's own manifests are the user's: the test must not touch them.
    own = [os.path.join(BUILD_DIR, name) for name in ("install_manifest.txt", "uninstall_manifest.txt")]
    before = [open(f, "rb").read() if os.path.exists(f) else None for f in own]

    # Others' files beside the install: a file in the prefix's parent, a folder of the
    # prefix's own that holds something else, and an empty folder the install also uses.
    parent = os.path.join(tmp, "with space")
    prefix = os.path.join(parent, "pre fix")
    others = [os.path.join(parent, "other.txt"), os.path.join(prefix, "share", "applications", "other.desktop")]
    for path in others:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "w").close()
    empty_before = os.path.join(prefix, "share", "man", "man1")
    os.makedirs(empty_before)

    install(tmp, prefix)
    # A second install into the same prefix: the folders the first one made stay its own.
    os.remove(os.path.join(prefix, "bin", "objtool"))
    install(tmp, prefix)
    check(files_below(prefix) != [], "nothing was installed")

    env = dict(os.environ, ZELBAR_INSTALL_MANIFEST=os.path.join(tmp, "manifest.txt"))
    run([CMAKE, "--build", BUILD_DIR, "--target", "uninstall"], env=env)
    left = sorted(os.path.relpath(os.path.join(top, name), tmp) for top, folders, files in os.walk(tmp)
                  for name in folders + files)
    want = sorted(["with space", "with space/other.txt", "with space/pre fix", "with space/pre fix/share",
                   "with space/pre fix/share/applications", "with space/pre fix/share/applications/other.desktop",
                   "with space/pre fix/share/man", "with space/pre fix/share/man/man1"])
    check(left == want, "after uninstall:\n  left: %s\n  want: %s" % (left, want))
    # Once more: nothing recorded, nothing removed, no failure.
    r = run([CMAKE, "--build", BUILD_DIR, "--target", "uninstall"], env=env)
    check("Nothing to uninstall" in r.stdout, "a second uninstall says: " + r.stdout)

    after = [open(f, "rb").read() if os.path.exists(f) else None for f in own]
    check(before == after, "the build folder's manifests changed")


def case_deb(tmp):
    r = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"), "-B", tmp])
    debs = [name for name in os.listdir(tmp) if name.endswith(".deb")]
    check(len(debs) == 1, "cpack made %s:\n%s" % (debs, r.stdout))
    deb = os.path.join(tmp, debs[0])

    fields = {}
    for line in run(["dpkg-deb", "--field", deb]).stdout.splitlines():
        if not line.startswith(" "):
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    check(fields.get("Package") == "zelbar" and fields.get("Version") == VERSION, "control: %s" % fields)
    check(fields.get("Section") == "games", "Section: %s" % fields.get("Section"))
    recommends = "libsdl2-mixer-2.0-0" + (", python3, python3-numpy" if PYTHON_MODULE else "")
    check(fields.get("Recommends") == recommends, "Recommends: %s" % fields.get("Recommends"))
    depends = [d.split()[0] for d in fields.get("Depends", "").split(", ")]
    # What the programs link, as dpkg-shlibdeps found it (GLUT's package is named after
    # its SONAME, which changes between Debian releases).
    for package in ("libc6", "libstdc++6", "libpng16-", "libglut", "libglu1", "libx11-6"):
        check(any(d.startswith(package) for d in depends), "Depends lacks %s: %s" % (package, depends))
    check("libsdl2-mixer-2.0-0" not in depends, "the sound library is opened at run time, not a dependency")
    description = run(["dpkg-deb", "--field", deb, "Description"]).stdout
    check(description.startswith("3D billiards: a classic free-play table and a real one\n ") and "objtool" in description,
          "Description: %r" % description)

    contents = run(["dpkg-deb", "--contents", deb]).stdout
    paths = sorted(line.split()[5][2:] for line in contents.splitlines() if not line.split()[5].endswith("/"))
    plain = [path for path in paths if not PER_CONFIGURATION.match(path[len("usr/"):])]
    # Debian keeps games in /usr/games.
    moved = {"bin/zelbar": "games/zelbar", PYTHON_MODULE: DEB_PYTHON_MODULE}
    want = sorted("usr/" + moved.get(path, path) for path in EXPECTED)
    check(plain == want, "the package holds:\n  extra: %s\n  missing: %s"
          % (sorted(set(plain) - set(want)), sorted(set(want) - set(plain))))
    unpacked = os.path.join(tmp, "unpacked")
    run(["dpkg-deb", "--extract", deb, unpacked])
    r = run([os.path.join(unpacked, "usr", "games", "zelbar"), "--version"])
    check(r.stdout == version_answer("zelbar"), "the packaged game says %r" % r.stdout)
    check_copyright_file(os.path.join(unpacked, "usr", "share", "doc", "zelbar", "copyright"))
    if PYTHON_MODULE:
        env = dict(os.environ, PYTHONPATH=os.path.join(unpacked, "usr", os.path.dirname(DEB_PYTHON_MODULE)))
        r = run([PYTHON, "-c", "import zelbar; print(len(zelbar.simulate(speed=300)['events']))"], env=env)
        check(int(r.stdout) > 100, "the packaged module's break: %r" % r.stdout)

    r = run(["lintian", "--tag-display-limit", "0", deb], expect=None)
    errors = [line for line in r.stdout.splitlines() if line.startswith("E:")]
    check(errors == [], "lintian errors:\n" + r.stdout)
    # The warnings, for the test's log.
    print(r.stdout, end="")


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    # Short paths: the model library cuts long file names in its messages.
    with tempfile.TemporaryDirectory(prefix="zi-") as scratch:
        CASES[CASE](scratch)
    print("install %s: passed" % CASE)
