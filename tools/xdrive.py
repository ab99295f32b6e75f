"""Drives the real game binary on an X server with real input events (xdotool) and
reads its window back as pixels (ImageMagick's import). Used by the end-to-end tests
and by `scripts/run --headless`. Needs DISPLAY set (scripts/with-xvfb does that)."""

import json
import os
import re
import subprocess
import tempfile
import time

TITLE = "TORV - Zelbar v0.9"

# The console line the game prints as each shot loop ends.
STATISTICS = re.compile(r"^F: (\d+) T: (\S+) fps: (\S+)$", re.M)

# The status bar's height in pixels, as the game has it (game/table_measures.h).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "game", "table_measures.json"),
          encoding="utf-8") as _measures:
    STATUS_BAR_HEIGHT = json.load(_measures)["status_bar_height"]


class Image:
    """An RGB picture, rows from the top, 8 bits per channel."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        """Pixel at (x, y) with y from the TOP of the window."""
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, x0, y0, x1, y1):
        return [self.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]

    def save_png(self, path):
        subprocess.run(["convert", "ppm:-", path], input=self.to_ppm(), check=True)

    def to_ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + bytes(self.data)


def parse_ppm(raw):
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        if raw[pos:pos + 1] == b"#":
            pos = raw.index(b"\n", pos)
            continue
        end = pos
        while not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    width, height = int(fields[1]), int(fields[2])
    return Image(width, height, raw[pos + 1:pos + 1 + width * height * 3])


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True,
                          capture_output=True, text=True).stdout.strip()


class Game:
    """One running game process with its window."""

    def __init__(self, binary, cwd, env=None, wrapper=(), args=()):
        self.out_file = tempfile.TemporaryFile()
        self.err_file = tempfile.TemporaryFile()
        # The game keeps the player's settings and best score under the XDG folders: a
        # driven game gets folders of its own, unless the caller chose some, so that no
        # run changes the next one or the player's own files.
        self.home = tempfile.TemporaryDirectory()
        env = dict(os.environ if env is None else env)
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data")):
            if env.get(variable) == os.environ.get(variable):
                env[variable] = os.path.join(self.home.name, folder)
        self.proc = subprocess.Popen([*wrapper, binary, *args], cwd=cwd, env=env,
                                     stdout=self.out_file, stderr=self.err_file)
        self.window = None

    # -- lifecycle ---------------------------------------------------------------
    def wait_window(self, timeout=30):
        """Waits until the game's window is mapped; returns its X id."""
        def mapped():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                               capture_output=True, text=True)
            return r.stdout.split()[:1]
        self.window = self.wait_for(mapped, "its window to be mapped", timeout)[0]
        # Without a window manager the window lands at (-1, -1), a pixel off screen; put
        # it where all of it can be seen, and wait until it is there, since pointer
        # positions are reckoned from where the window is.
        xdotool("windowmove", self.window, 0, 0)
        self.wait_for(lambda: self._origin() == (0, 0), "its window to move to 0,0", timeout)
        return self.window

    def wait_exit(self, timeout=60, after="the last command"):
        """Waits until the game ends; returns its exit status. Fails saying what should
        have ended it."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game still runs %g s after %s" % (timeout, after)) from None

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def stdout(self):
        self.out_file.seek(0)
        return self.out_file.read().decode(errors="replace")

    def stderr(self):
        self.err_file.seek(0)
        return self.err_file.read().decode(errors="replace")

    def wait_output(self, predicate, timeout=60):
        """Waits until predicate(stdout) holds; returns the output."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            out = self.stdout()
            if predicate(out):
                return out
            if self.proc.poll() is not None:
                break
            time.sleep(0.1)
        return self.stdout()

    def statistics(self):
        """The statistics lines printed so far, as (frames, seconds, frames a second)."""
        return [(int(f), float(t), float(r)) for f, t, r in STATISTICS.findall(self.stdout())]

    def wait_statistics(self, count=1, timeout=120):
        """Waits until the game has printed `count` statistics lines, one for each shot
        loop that has ended; returns all of them."""
        def enough():
            lines = self.statistics()
            return lines if len(lines) >= count else None
        try:
            return self.wait_for(enough, "statistics line %d (the end of a shot)" % count, timeout)
        except AssertionError as e:
            raise AssertionError("%s\nconsole: %r" % (e, self.stdout()[-500:])) from None

    def _fail_if_ended(self, when):
        # xdotool and import fail on a window that has gone with its game; say so.
        if self.proc.poll() is not None:
            raise AssertionError("the game ended with status %s %s\nstderr: %s"
                                 % (self.proc.returncode, when, self.stderr()))

    def wait_for(self, condition, what, timeout=60):
        """Polls condition() until it gives something true, and returns that. Fails
        saying what was awaited once `timeout` seconds have passed, and at once when the
        game ends first, since nothing more can come then."""
        deadline = time.monotonic() + timeout
        while True:
            # Looked at before the condition, so that an end that came first cannot hide
            # a condition that held before it.
            ended = self.proc.poll() is not None
            try:
                got = condition()
            except subprocess.CalledProcessError:
                self._fail_if_ended("while waiting for " + what)
                raise
            if got:
                return got
            if ended:
                self._fail_if_ended("while waiting for " + what)
            if time.monotonic() > deadline:
                raise AssertionError("waited %g s in vain for %s" % (timeout, what))
            time.sleep(0.1)

    def wait_picture(self, condition, what, timeout=60):
        """Polls the window's picture until condition(picture) holds; returns it."""
        def look():
            image = self.screenshot()
            return image if condition(image) else None
        return self.wait_for(look, what, timeout)

    def wait_still(self, what, timeout=60, same=None):
        """Waits until two pictures in a row are alike (by same(a, b), else pixel for
        pixel); returns the later one. Only for a game that has no frames left to draw:
        a game short of processor time can hold still between two frames of a shot."""
        same = same or (lambda a, b: a.data == b.data)
        last = [self.screenshot()]

        def alike(image):
            still = same(last[0], image)
            last[0] = image
            return still
        return self.wait_picture(alike, what, timeout)

    def wait_redraw(self, before, what, timeout=60, same=None):
        """Waits until the picture is no longer `before`, then holds still; returns it.
        For a command that draws once."""
        self.wait_picture(lambda image: image.data != before.data, what, timeout)
        return self.wait_still(what, timeout, same)

    def wait_welcome(self, timeout=30):
        """Waits until the status bar shows "Welcome:": 8 characters of blue text, the
        last one a colon ending before x 80 ("Loading.." and "Welcome .. " run further).
        Fails at once when the game ends first."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError("game exited with %s before Welcome:\n%s"
                                     % (self.proc.returncode, self.stderr()))
            cols = blue_text_columns(self.screenshot())
            if cols and 70 <= cols[-1] < 80 and cols[0] >= 8:
                return
            time.sleep(0.1)
        raise AssertionError("status bar never showed Welcome:\nstderr: " + self.stderr())

    # -- looking ------------------------------------------------------------------
    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in out.splitlines())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self):
        raw = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"],
                             check=True, capture_output=True).stdout
        return parse_ppm(raw)

    def settle(self, seconds=0.5):
        time.sleep(seconds)

    # -- input --------------------------------------------------------------------
    def point(self, x, y):
        xdotool("mousemove", "--window", self.window, x, y)

    def key(self, name):
        """A real key press and release while the pointer is over the window (no window
        manager: keyboard focus follows the pointer)."""
        try:
            w, h = self.geometry()
            self.point(w // 2, h // 2)
            xdotool("key", name)
        except subprocess.CalledProcessError:
            self._fail_if_ended("before the key " + name)
            raise

    def drag(self, x0, y0, x1, y1, steps=10, button=1, pause=0.02):
        self.point(x0, y0)
        xdotool("mousedown", button)
        for i in range(1, steps + 1):
            time.sleep(pause)
            self.point(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(pause)
        xdotool("mouseup", button)

    def menu(self, index, entries, x=100, y=100):
        """Opens the right-button menu at (x, y) and picks entry `index` (0 = first) of
        its `entries` entries, measured on freeglut's menu window."""
        self.point(x, y)
        xdotool("mousedown", 3)

        def shown():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "freeglut menu"],
                               capture_output=True, text=True)
            return r.stdout.split()[:1]
        try:
            menu_window = self.wait_for(shown, "the right-button menu to open", timeout=30)[0]
        except AssertionError:
            xdotool("mouseup", 3)
            raise
        out = xdotool("getwindowgeometry", "--shell", menu_window)
        geo = dict(line.split("=") for line in out.splitlines())
        top, height = int(geo["Y"]), int(geo["HEIGHT"])
        entry = height / entries
        self.point(int(geo["X"]) + 20 - self._origin()[0],
                   int(top + entry * index + entry / 2) - self._origin()[1])
        time.sleep(0.3)
        xdotool("mouseup", 3)

    def _origin(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        geo = dict(line.split("=") for line in out.splitlines())
        return int(geo["X"]), int(geo["Y"])


def status_length(image):
    """How many characters long the status bar's message is, 0 for none: the game
    writes it in blue from x 8, 9 pixels a character."""
    cols = blue_text_columns(image)
    return (cols[-1] - 8) // 9 + 1 if cols else 0


def blue_text_columns(image, top=0, height=STATUS_BAR_HEIGHT):
    """Columns of the status bar (its rows along the top) that hold blue text pixels."""
    cols = set()
    for y in range(top, top + height):
        for x in range(0, min(image.width, 260)):
            r, g, b = image.pixel(x, y)
            if b > 200 and r < 60 and g < 60:
                cols.add(x)
    return sorted(cols)
