#!/usr/bin/env python3
"""Every program of tools/ and bench/ as a new user first tries it: --help prints the
usage on standard output and exits 0, writing nothing else; an option the program does
not know is refused with the usage on standard error and exit status 2; and an argument
that starts with '-' never becomes a file or folder the program makes (none of them
names a file so). Each run starts in an empty folder, without a display, so a file made
or a window wanted where only an answer was asked for shows.

usage: check_programs.py SOURCE_DIR PYTHON FOLDERS PATH=BUILT...

FOLDERS are the program folders of this build, comma-separated (tools, and bench when
the benchmarks are built). Each PATH=BUILT is one executable target there: its source
folder and target name (tools/objtool/objtool), then the built file. The scripts
(executable files, and Python files that run as a program) are found in the sources.
A program of those folders without a row in the table below, or a row of theirs whose
program is neither built nor a script (nor optional), fails the test: a new program
gets its row.
"""

import os
import re
import subprocess
import sys
import tempfile

SOURCE_DIR, PYTHON, FOLDERS = sys.argv[1:4]
FOLDERS = FOLDERS.split(",")
BUILT = dict(argument.split("=", 1) for argument in sys.argv[4:])


def row(synopsis, operands, refused, optional=False):
    """What one program is asked. `synopsis` must be in its --help and in every refusal;
    `operands` are the arguments of a real run, which --help or an unknown option after
    them must stop before anything is done with them; `refused` are further command
    lines to be refused as usage errors (an argument starting with '-' where a file,
    folder or number belongs, a number out of range, too few or too many operands).
    `optional`: built only where its yardstick is found."""
    return dict(synopsis=synopsis, operands=operands, refused=refused, optional=optional)


TABLE = {
    "tools/objtool/objtool": row(
        "objtool convert IN OUT [options]", ["convert", "in.obj", "out.obj"],
        [["convert", "in.obj", "--out.obj"], ["convert", "-in.obj", "out.obj"], ["info", "-model.obj"]]),
    "tools/zelbar_sim/zelbar-sim": row("zelbar-sim [--max-events N] [FILE]", ["scene.json"],
                                       [["-scene.json"], ["--batch", "-scenes.jsonl"], ["--batch", "--jobs", "0"]]),
    "tools/zelbar_match/zelbar-match": row("usage: zelbar-match", ["--games", "1"],
                                           [["--games", "0"], ["--levels", "hard"], ["stray"]]),
    "tools/art/art_view": row("art_view DATADIR OUTDIR", ["data", "shots"],
                              [["data", "-shots"], ["-data", "shots"], ["data"]]),
    "tools/art/make_art.py": row("tools/art/make_art.py [OUTDIR]", ["art"], [["-"], ["-art"]]),
    "tools/art/preview.py": row("tools/art/preview.py [DATADIR] [OUTDIR]", ["data", "shots"],
                                [["data", "-"], ["-", "shots"]]),
    "bench/game/frame_rate_bench": row("frame_rate_bench [ROUNDS [SHOTS [STEP]]]", ["1", "1", "0.1"],
                                       [["-1"], ["1", "many"], ["1", "1", "0"], ["1", "1", "0.1", "1"]]),
    "bench/game/bare_glut_window": row("usage: bare_glut_window\n", [], [["-display"], ["window"]]),
    "bench/game/launch_bench": row("launch_bench [ROUNDS [GAME]]", ["1", "zelbar"], [["0"], ["1", "-zelbar"]]),
    "bench/model/model_obj_generate": row(
        "model_obj_generate [--spheres] OUT [TRIANGLES [GROUPS [MATERIALS]]]",
        ["--spheres", "out.obj", "2000", "2", "2"],
        [["-"], ["--spheres", "-out.obj"], ["out.obj", "many"], ["out.obj", "2000", "0"],
         ["out.obj", "2000", "1", "-1"]]),
    "bench/model/model_read_glm": row("model_read_glm FILE", ["model.obj"], [["-model.obj"], []]),
    "bench/model/model_read_floor": row("model_read_floor FILE [OUTPUT_BYTES]", ["model.obj", "100"],
                                        [["-"], ["model.obj", "0"]]),
    "bench/model/model_read_fast_obj": row("model_read_fast_obj FILE", ["model.obj"], [["-model.obj"]],
                                           optional=True),
    "bench/model/model_read_tinyobj": row("model_read_tinyobj FILE", ["model.obj"], [["-model.obj"]],
                                          optional=True),
    "bench/model/model_lookup_bench": row("model_lookup_bench [GROUPS [SWITCHES [MATERIALS]]]", ["2", "1", "1"],
                                          [["-5"], ["1"], ["2", "1", "0"]]),
    "bench/model/model_write_glm": row("model_write_glm IN OUT [ROUNDS]", ["in.obj", "out.obj", "1"],
                                       [["in.obj", "-out.obj"], ["in.obj", "out.obj", "0"]]),
    "bench/model/model_write_floor": row("model_write_floor SOURCE OUT [ROUNDS]", ["source.obj", "out.obj", "1"],
                                         [["source.obj", "--"], ["source.obj", "out.obj", "x"]]),
    "bench/model/model_format_bench": row("model_format_bench FILE [ROUNDS]", ["model.obj", "0"],
                                          [["model.obj", "-1"], ["-model.obj"]]),
    "bench/model/model_weld_bench": row("model_weld_bench [POSITIONS [SUBSET]]", ["3", "3"],
                                        [["0"], ["3", "lots"]]),
    "bench/model/run": row("bench/model/run [BUILD_DIR]", ["build"],
                           [["--runs", "0"], ["--model", "huge"], ["--run", "3"]]),
    "bench/model/run_write": row("bench/model/run_write [BUILD_DIR]", ["build"], [["--runs", "x"], ["--writer"]]),
    "bench/physics/physics_bench": row("physics_bench break|strokes|scenes COUNT", ["break", "1"],
                                       [["bank", "1"], ["break"], ["break", "-1"]]),
    "bench/game/guide_frame_rate_bench": row("guide_frame_rate_bench [ROUNDS [FRAMES]]", ["1", "1"],
                                             [["-1"], ["1", "many"], ["1", "1", "1"]]),
    "bench/game/looks_bench": row("looks_bench [ROUNDS [STEP [WIDTHxHEIGHT]]]", ["1", "0.1"],
                                  [["-1"], ["1", "many"], ["1", "0.1", "600x512", "1"]]),
    "bench/play/run": row("bench/play/run [BUILD_DIR]", ["build"], [["--games"], ["--games", "0"], ["-build"]]),
    "bench/physics/run": row("bench/physics/run [BUILD_DIR]", ["build"], [["--runs"], ["--callgrind=yes"]]),
    "bench/physics/sim_batch_bench": row("sim_batch_bench write COUNT FILE", ["write", "10", "scenes.jsonl"],
                                         [["write", "0", "scenes.jsonl"], ["write", "10"], ["-write", "10", "s"]]),
    "bench/physics/batch": row("bench/physics/batch [BUILD_DIR]", ["build"], [["--runs", "0"], ["--scenes"]]),
    "bench/physics/python_module": row("bench/physics/python_module [BUILD_DIR]", ["build"],
                                       [["--runs", "0"], ["--shots", "x"]]),
}

MAIN = re.compile(r"""^if __name__ == ["']__main__["']:""", re.M)
# Runs are instant when the program answers; one that starts its real work instead is
# stopped here and fails.
TIMEOUT = 60


def scripts():
    """The programs among the sources of FOLDERS: executable files, and Python files
    that run as a program."""
    found = []
    for top in FOLDERS:
        for folder, _, names in os.walk(os.path.join(SOURCE_DIR, top)):
            for name in names:
                path = os.path.join(folder, name)
                if os.access(path, os.X_OK) or (name.endswith(".py") and MAIN.search(open(path).read())):
                    found.append(os.path.relpath(path, SOURCE_DIR))
    return found


def command(name):
    if name in BUILT:
        return [BUILT[name]]
    return [PYTHON, "-B", os.path.join(SOURCE_DIR, name)]


def snapshot(folder):
    """Every file below the folder with its size and modification time."""
    files = [os.path.join(top, name) for top, _, names in os.walk(folder) for name in names]
    return sorted((os.path.relpath(path, folder), os.stat(path).st_size, os.stat(path).st_mtime_ns) for path in files)


def run(name, arguments, want_status, synopsis):
    """Runs the program in an empty folder; returns what is wrong with the run."""
    environment = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    environment.pop("DISPLAY", None)
    # The art generator's default folder is the project's data/: nothing may touch it.
    data = os.path.join(SOURCE_DIR, "data")
    data_before = snapshot(data)
    with tempfile.TemporaryDirectory(prefix="zelbar-programs-") as scratch:
        try:
            r = subprocess.run(command(name) + arguments, cwd=scratch, env=environment, capture_output=True,
                               text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return ["still running after %d s: it went to work" % TIMEOUT]
        made = sorted(os.listdir(scratch))
    problems = []
    if r.returncode != want_status:
        problems.append("exit status %s, want %s" % (r.returncode, want_status))
    answer, other = (r.stdout, r.stderr) if want_status == 0 else (r.stderr, r.stdout)
    if synopsis not in answer or "usage" not in answer.lower():
        problems.append("no usage with %r on standard %s" % (synopsis, "output" if want_status == 0 else "error"))
    if other:
        problems.append("standard %s not empty" % ("error" if want_status == 0 else "output"))
    if made:
        problems.append("made %s" % made)
    if snapshot(data) != data_before:
        problems.append("changed the project's data/")
    if problems:
        problems.append("stdout %r, stderr %r" % (r.stdout[:300], r.stderr[:300]))
    return problems


def main():
    failures = []
    unlisted = sorted((set(BUILT) | set(scripts())) - set(TABLE))
    if unlisted:
        failures.append("programs without a row in the table: %s" % unlisted)
    for name, asked in sorted(TABLE.items()):
        if name.split("/")[0] not in FOLDERS:
            print("%s: its folder is not built here; left out" % name)
            continue
        if name not in BUILT and not os.path.isfile(os.path.join(SOURCE_DIR, name)):
            if asked["optional"]:
                print("%s: not built here (its yardstick is missing); left out" % name)
            else:
                failures.append("%s: in the table but neither built nor a script" % name)
            continue
        cases = ([(["--help"], 0), (asked["operands"] + ["--help"], 0), (["--no-such-option"], 2),
                  (asked["operands"] + ["--no-such-option"], 2)]
                 + [(refused, 2) for refused in asked["refused"]])
        for arguments, status in cases:
            for problem in run(name, arguments, status, asked["synopsis"]):
                failures.append("%s %s: %s" % (name, " ".join(arguments), problem))
        print("%s: checked" % name)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
