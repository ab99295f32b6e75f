#!/usr/bin/env python3
"""The game in hostile surroundings: closed standard streams, a reader that quits, FIFOs
and devices where data files should be, table models without triangles, keys pressed
from launch, GLUT's -geometry, and its window destroyed by another program. Each fault
used to be a hang or a death by signal, so every wait here has a time limit: a
regression fails instead of hanging.

Usage: surroundings_e2e.py BINARY SOURCE_DIR CASE   (each CASE is one CTest test)"""

import contextlib
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

BINARY, SOURCE_DIR, CASE = sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import xdrive  # noqa: E402

STATS = xdrive.STATISTICS
STATUS_HEIGHT = xdrive.STATUS_BAR_HEIGHT  # pixels, as the game has it
# SDL finds no such driver, so the game says "Sound is off: ..." on its error stream at
# start-up, as it does on a machine without an audio device.
NO_AUDIO = {"SDL_AUDIODRIVER": "zelbar-no-such-driver"}


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def environment(extra=None):
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env["ZELBAR_GL_CHECK"] = "1"
    env.update(extra or {})
    return env


def start(cwd=SOURCE_DIR, env_extra=None, wrapper=()):
    return xdrive.Game(BINARY, cwd=cwd, env=environment(env_extra), wrapper=wrapper)


def expect_fatal_exit(game, what, timeout=60):
    """The game ends by itself within the time with status 1, as after a fatal load error."""
    status = game.wait_exit(timeout, after=what)
    check(status == 1, "%s: exit status %s, want 1" % (what, status))


def quit_game(game, timeout=60):
    game.key("q")
    status = game.wait_exit(timeout, after="q")
    check(status == 1, "exit status after Quit is %s, want 1" % status)


def no_gl_errors(game):
    check("GL error" not in game.stderr(), "GL errors: " + game.stderr())


def table_view_pixels(image, step=7):
    return [image.pixel(x, y) for y in range(STATUS_HEIGHT + 5, image.height - 5, step)
            for x in range(5, image.width - 5, step)]


def difference(a, b):
    pa, pb = table_view_pixels(a, 3), table_view_pixels(b, 3)
    return sum(1 for u, v in zip(pa, pb) if max(abs(i - j) for i, j in zip(u, v)) > 24) / len(pa)


def shows(image, message):
    """Whether the status bar holds a message as long as `message`: enough to tell apart
    the few messages a test waits between."""
    return xdrive.status_length(image) == len(message)


def wait_status(game, message):
    return game.wait_picture(lambda image: shows(image, message), 'the status bar to read "%s"' % message)


@contextlib.contextmanager
def data_copy():
    """A working directory with a fresh copy of data/ to spoil."""
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copytree(os.path.join(SOURCE_DIR, "data"), os.path.join(tmp, "data"))
        yield tmp


def strike(game):
    """Hit mode, then an upward drag in the table view: a break shot."""
    game.key("1")
    wait_status(game, "Ready to hit:")
    w, h = game.geometry()
    game.drag(w // 2, h - 60, w // 2, h - 140, steps=10)


# -- cases ----------------------------------------------------------------------------

def case_closed_streams():
    """Started with standard output, error or all three closed, the game's first file or
    X connection used to take descriptor 1 or 2 and receive the console's lines, and the
    game hung. Now each closed descriptor is /dev/null and the game plays and quits."""
    for closed, redirect, fds in [("stdout", ">&-", [1]), ("stderr", "2>&-", [2]),
                                  ("all three", "<&- >&- 2>&-", [0, 1, 2])]:
        wrapper = ("sh", "-c", 'exec "$0" ' + redirect)
        game = start(env_extra=NO_AUDIO, wrapper=wrapper)
        try:
            game.wait_window()
            game.wait_welcome()
            for fd in fds:
                target = os.readlink("/proc/%d/fd/%d" % (game.proc.pid, fd))
                check(target == "/dev/null", "%s closed: descriptor %d is %s" % (closed, fd, target))
            # A re-rack runs a shot loop; its statistics line goes to descriptor 1.
            game.key("a")
            wait_status(game, "Ready to hit:")
            if 1 not in fds:
                game.wait_statistics(1)
            # The line goes out as soon as the game falls idle after the shot, long before
            # it takes a key sent once the shot was seen to end: the view switching shows
            # the game lived through the line.
            view = game.screenshot()
            game.key("w")
            game.wait_redraw(view, "the outline view after the shot")
            check(game.proc.poll() is None, "%s closed: the game died after a shot" % closed)
            quit_game(game)
        except AssertionError as e:
            raise AssertionError("%s closed: %s" % (closed, e))
        finally:
            game.kill()


class PipedGame(xdrive.Game):
    """The game with its standard output on a pipe that the test reads and then closes,
    as `zelbar | head -n 1` does."""

    def __init__(self):
        self.out_file = tempfile.TemporaryFile()
        self.err_file = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([BINARY], cwd=SOURCE_DIR, env=environment(),
                                     stdout=subprocess.PIPE, stderr=self.err_file)
        self.window = None

    def read_line(self, timeout=60):
        line = b""
        deadline = time.time() + timeout
        while not line.endswith(b"\n") and time.time() < deadline:
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.2)
            if ready:
                byte = os.read(self.proc.stdout.fileno(), 1)
                if not byte:
                    break
                line += byte
        return line.decode(errors="replace")


def case_broken_pipe():
    """`zelbar | head -n 1`: the second statistics line used to end the game with
    SIGPIPE. Now the line is dropped and the game plays on."""
    game = PipedGame()
    try:
        game.wait_window()
        game.wait_welcome()
        game.key("a")
        first = game.read_line()
        check(STATS.match(first), "first statistics line: %r" % first)
        game.proc.stdout.close()  # the reader is gone
        # The table with the stick shown and hidden. A re-rack draws the same table again,
        # so it is a space pressed after it that shows when its shot is over; a space
        # leaves the statistics line to come (a menu key would cancel it).
        pictures = [game.screenshot()]
        for shown in ("shown", "hidden"):
            game.key("space")
            pictures.append(game.wait_redraw(pictures[-1], "the stick %s" % shown))
        stick = pictures[1:]
        for shot in range(3):
            game.key("a")
            game.key("space")
            want, other = stick[shot % 2], stick[1 - shot % 2]
            try:
                game.wait_picture(lambda image: difference(image, want) < difference(image, other),
                                  "the space after re-rack %d" % (shot + 1))
            except AssertionError as e:
                raise AssertionError("after writing into a closed pipe: %s" % e)
        # Still playing: the outline view still switches on.
        before = game.wait_still("the table at rest")
        game.key("w")
        after = game.wait_redraw(before, "the outline view")
        check(difference(before, after) > 0.02, "w did nothing after the pipe closed")
        quit_game(game)
        no_gl_errors(game)
    finally:
        game.kill()


def make_fifo(path):
    os.remove(path)
    os.mkfifo(path)


def make_device(path):
    os.remove(path)
    os.symlink("/dev/zero", path)


def case_fifo_data():
    """A FIFO (which blocked the game in open for ever) or a device (read without end)
    in place of a required data file ends the game just as a missing file does."""
    cases = [("intro.png", make_fifo, "Error: couldn't load texture image! 0\n"),
             ("5.png", make_fifo, "Error: couldn't load texture image! 5\n"),
             ("pooltable.obj", make_fifo, 'glmReadOBJ() failed: can\'t open data file "data/pooltable.obj".\n'),
             ("pooltable.mtl", make_fifo,
              'glmReadMTL() failed: can\'t open material file "data/pooltable.mtl".\n'),
             ("intro.png", make_device, "Error: couldn't load texture image! 0\n"),
             ("pooltable.mtl", make_device,
              'glmReadMTL() failed: can\'t open material file "data/pooltable.mtl".\n')]
    for name, make, message in cases:
        what = "%s as %s" % (make.__name__[5:], name)
        with data_copy() as tmp:
            make(os.path.join(tmp, "data", name))
            game = start(cwd=tmp)
            try:
                expect_fatal_exit(game, what)
                check(game.stderr().endswith(message), "%s: stderr %r" % (what, game.stderr()))
            finally:
                game.kill()


def case_fifo_sounds():
    """FIFOs as the four sound files: sounds are optional, so the game plays a whole
    break shot in silence (it used to freeze on "Busy.." at the first sound)."""
    with data_copy() as tmp:
        for name in ["hit_cue.wav", "ball_hit.wav", "bumper.wav", "sunk_ball.wav"]:
            make_fifo(os.path.join(tmp, "data", name))
        game = start(cwd=tmp)
        try:
            game.wait_window()
            game.wait_welcome()
            strike(game)
            out = game.wait_output(lambda o: STATS.search(o), timeout=120)
            check(len(STATS.findall(out)) == 1, "want one statistics line after the shot, got %r" % out)
            quit_game(game)
            check(game.stderr() == "", "unexpected messages: %r" % game.stderr())
        finally:
            game.kill()


def case_empty_model():
    """A table model without triangles ends the game at start-up with one line naming
    the file, before any per-vertex warning."""
    with open(os.path.join(SOURCE_DIR, "data", "pooltable.obj")) as f:
        table = f.read().splitlines(True)
    positions = "".join(line for line in table if line.startswith(("v ", "mtllib")))
    cases = [("empty", b""),
             ("comments only", b"# a table\n# made of nothing\n"),
             ("garbage", b"\x00\x01\x02 lorem ipsum\n\xff\xfe\xfd dolor sit amet\n#\x80\n" * 50),
             ("positions only", positions.encode())]
    for what, content in cases:
        with data_copy() as tmp:
            with open(os.path.join(tmp, "data", "pooltable.obj"), "wb") as f:
                f.write(content)
            game = start(cwd=tmp)
            try:
                expect_fatal_exit(game, what)
                check(game.stderr() == "data/pooltable.obj: no triangles\n", "%s: stderr %r" % (what, game.stderr()))
                check(game.stdout() == "", "%s: stdout %r" % (what, game.stdout()[:500]))
            finally:
                game.kill()


class KeyPresser(threading.Thread):
    """Presses one key every 20 ms over the spot where the window appears, from before
    the game starts until stopped."""

    def __init__(self, key):
        super().__init__(daemon=True)
        self.key, self.stopping = key, threading.Event()

    def run(self):
        while not self.stopping.is_set():
            subprocess.run(["xdotool", "key", self.key], capture_output=True)
            time.sleep(0.02)

    def stop(self):
        self.stopping.set()
        self.join()


def settled_table(game):
    """The picture once a space has hidden the intro and the help screen."""
    before = game.screenshot()
    game.key("space")
    return game.wait_redraw(before, "the table after a space")


def taken_so_far(game):
    """Waits until the game has taken every key pressed so far: X hands a window its
    events in order, so once the status bar answers a key pressed now, those before it
    are done. The key is g, the aim guide, which the classic table does not draw;
    pressed twice from its setting in a new game (off), it ends as it was."""
    for message in ("Aim guide on", "Aim guide off"):
        game.key("g")
        wait_status(game, message)


def case_keys_from_launch():
    """A menu key pressed while the pictures load used to take GLUT's one idle slot from
    the loader: the balls stayed white and "Welcome:" never came. Now loading finishes,
    and the key's command has its effect."""
    reference_game = start()
    try:
        reference_game.wait_window()
        reference_game.wait_welcome()
        reference = settled_table(reference_game)
        quit_game(reference_game)
    finally:
        reference_game.kill()

    for key in "ahiwt":
        xdrive.xdotool("mousemove", 300, 300)  # where the window will be
        presser = KeyPresser(key)
        presser.start()
        game = start()
        try:
            try:
                game.wait_window()
                # Pressed on until the loading, which starts as the window appears, is
                # over: "Welcome:" comes once the ball pictures are in, and a re-rack's
                # statistics line only once the loading lets the game go idle (a
                # re-rack's shot puts its own message in the status bar).
                if key == "a":
                    game.wait_statistics(1)
                else:
                    game.wait_welcome()
            finally:
                presser.stop()
            taken_so_far(game)
            image = settled_table(game)
            if key in "wt" and difference(reference, image) > 0.001:
                game.key(key)  # an odd number of presses: toggle back
                image = game.wait_redraw(image, "%s pressed once more" % key)
            # The same table and ball pictures as a game started without keys.
            check(difference(reference, image) <= 0.001,
                  "key %s from launch: the table differs from an undisturbed start in %.2f%% of its pixels"
                  % (key, 100 * difference(reference, image)))
            quit_game(game)
            no_gl_errors(game)
        except AssertionError as e:
            raise AssertionError("key %s: %s" % (key, e))
        finally:
            game.kill()


def case_window_destroyed():
    """Another program destroys the game's window (`xdotool windowclose`, no window
    manager's polite request): the game used to sleep in GLUT's main loop for ever with
    no window. Now it ends as on Quit, with status 1 and no X error, whether the window
    is destroyed while shown, after it was unmapped (nothing more comes from GLUT then),
    during the loading or in the middle of a shot."""

    def after_welcome(game):
        game.wait_welcome()

    def unmapped_first(game):
        game.wait_welcome()
        xdrive.xdotool("windowunmap", "--sync", game.window)
        # A key sent to the window itself reaches it unmapped, behind the unmapping: the
        # statistics line of its re-rack shows that the game took the unmapping and
        # lived on.
        xdrive.xdotool("key", "--window", game.window, "a")
        try:
            game.wait_statistics(1)
        except AssertionError as e:
            raise AssertionError("after the window was only unmapped: %s" % e)

    def during_loading(game):
        pass

    def during_shot(game):
        game.wait_welcome()
        strike(game)

    for when in [after_welcome, unmapped_first, during_loading, during_shot]:
        game = start()
        try:
            game.wait_window()
            when(game)
            xdrive.xdotool("windowclose", game.window)
            expect_fatal_exit(game, "window destroyed %s" % when.__name__.replace("_", " "))
            check(game.stderr() == "", "%s: stderr %r" % (when.__name__, game.stderr()))
        finally:
            game.kill()


def window_geometry(game, timeout=60):
    """The game's window as GLUT placed it (x, y, width, height), once it is mapped: read
    before anything moves it."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        check(game.proc.poll() is None, "the game ended before its window appeared:\n" + game.stderr())
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", xdrive.TITLE],
                               capture_output=True, text=True).stdout.split()
        if found:
            game.window = found[0]
            out = xdrive.xdotool("getwindowgeometry", "--shell", game.window)
            values = dict(line.split("=") for line in out.splitlines())
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        time.sleep(0.1)
    raise AssertionError("no window within %d s" % timeout)


def case_geometry():
    """GLUT's -geometry WxH+X+Y gives the window its size as well as its place; without
    a size in it the window has the game's own 600x512. The size used to be set again
    after GLUT had read the option, so only the place took."""
    for geometry, size, place in [(None, (600, 512), None),
                                  ("1000x700+0+0", (1000, 700), (0, 0)),
                                  ("640x480", (640, 480), None),
                                  ("+30+40", (600, 512), (30, 40)),
                                  ("800x600+50+60", (800, 600), (50, 60))]:
        game = xdrive.Game(BINARY, cwd=SOURCE_DIR, env=environment(),
                           args=("-geometry", geometry) if geometry else ())
        try:
            x, y, width, height = window_geometry(game)
            check((width, height) == size, "-geometry %s: the window is %dx%d, want %dx%d"
                  % (geometry, width, height, size[0], size[1]))
            if place:
                check((x, y) == place, "-geometry %s: the window is at %d,%d" % (geometry, x, y))
            # The game plays in the window it got: the status bar says Welcome.
            xdrive.xdotool("windowmove", game.window, 0, 0)
            game.wait_welcome()
            quit_game(game)
        finally:
            game.kill()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    CASES[CASE]()
    print("e2e %s: passed" % CASE)
