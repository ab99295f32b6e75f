#!/usr/bin/env python3
"""End-to-end tests: the real game binary on its own virtual X server, driven by real X
input events, checked by its window's pixels, its console output and its exit status.

Usage: game_e2e.py BINARY SOURCE_DIR CASE   (each CASE is one CTest test)"""

import os
import shutil
import sys
import tempfile
import time

BINARY, SOURCE_DIR, CASE = sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import xdrive  # noqa: E402

STATS = xdrive.STATISTICS
STATUS_HEIGHT = xdrive.STATUS_BAR_HEIGHT  # pixels, as the game has it


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def start(cwd=SOURCE_DIR, env_extra=None, wrapper=(), args=()):
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env["ZELBAR_GL_CHECK"] = "1"
    env.update(env_extra or {})
    game = xdrive.Game(BINARY, cwd=cwd, env=env, wrapper=wrapper, args=args)
    return game


def started(**kw):
    game = start(**kw)
    game.wait_window()
    game.wait_welcome()
    return game


def is_dark(p, limit=12):
    return max(p) <= limit


def table_view_pixels(image, step=7):
    return [image.pixel(x, y) for y in range(STATUS_HEIGHT + 5, image.height - 5, step)
            for x in range(5, image.width - 5, step)]


def difference(a, b):
    pa, pb = table_view_pixels(a), table_view_pixels(b)
    return sum(1 for u, v in zip(pa, pb) if max(abs(i - j) for i, j in zip(u, v)) > 24) / len(pa)


def quit_game(game, key="q"):
    game.key(key)
    status = game.wait_exit(after="the key " + key)
    check(status == 1, "exit status after Quit is %s, want 1" % status)


def no_gl_errors(game):
    check("GL error" not in game.stderr(), "GL errors: " + game.stderr())


# -- cases ----------------------------------------------------------------------------

def case_startup():
    game = started()
    try:
        check(game.geometry() == (600, 512), "window is %s, want 600x512" % (game.geometry(),))
        img = game.screenshot()
        # The intro picture fills the table view less a margin: the middle of the view is
        # covered by a picture (many colours, little black), the margin stays black.
        middle = img.region(150, 150, 450, 400)
        check(sum(1 for p in middle if not is_dark(p)) > 0.9 * len(middle),
              "the middle of the table view is not covered by the intro picture")
        check(len(set(middle)) > 50, "the intro picture looks flat")
        check(is_dark(img.pixel(3, 300)), "left margin of the intro is not black")
        # Status bar: grey strip along the top.
        r, g, b = img.pixel(150, 13)
        check(abs(r - 191) < 6 and r == g == b, "status bar grey is %s" % ((r, g, b),))
        check(game.stdout() == "", "unexpected output: " + game.stdout())
        quit_game(game)
        no_gl_errors(game)
    finally:
        game.kill()


def strike(game):
    """Hit mode, then an upward drag in the table view."""
    welcome = game.screenshot()
    game.key("1")
    before = wait_redraw(game, welcome, "Hit mode")
    w, h = game.geometry()
    game.drag(w // 2, h - 60, w // 2, h - 140, steps=10)  # 8 pixels a step: speed 8
    out = game.wait_output(lambda o: STATS.search(o), timeout=120)
    return before, out


def case_stroke():
    game = started()
    try:
        before, out = strike(game)
        lines = STATS.findall(out)
        check(len(lines) == 1, "want one statistics line, got: %r" % out)
        frames, seconds, fps = int(lines[0][0]), float(lines[0][1]), float(lines[0][2])
        check(frames > 10 and seconds > 0 and abs(fps - frames / seconds) < 0.01 * fps + 0.01,
              "inconsistent statistics %r" % (lines[0],))
        after = wait_still(game, "the end of the shot")
        check(difference(before, after) > 0.005, "the balls did not move")
        quit_game(game)
        no_gl_errors(game)
    finally:
        game.kill()


def wait_screen(game, condition, what, timeout=60):
    """Polls screenshots until condition(image) holds; returns that image."""
    return game.wait_picture(condition, what, timeout)


def same_view(a, b):
    return difference(a, b) == 0


def wait_still(game, what, timeout=60):
    """Polls until two screenshots in a row show the same table view."""
    return game.wait_still(what, timeout, same_view)


def wait_redraw(game, before, what, timeout=60):
    """Waits until the window shows something other than `before` and then holds still;
    returns the new picture."""
    return game.wait_redraw(before, what, timeout, same_view)


def wait_until(condition, what, timeout=30):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def wait_statistics(game, count, timeout=120):
    lines = game.wait_statistics(count, timeout)
    check(len(lines) == count, "want %d statistics lines, got %r" % (count, game.stdout()))


def case_cue_ball_back():
    """A stroke at speed 8 turned 42 degrees to the right sends the cue ball into the
    middle pocket on the right; when the shot ends it is back on its spot, and the next
    stroke plays from there."""
    game = started()
    try:
        w, h = game.geometry()
        welcome = game.screenshot()
        game.key("1")
        # The intro picture gives way to the table with the stick.
        wait_screen(game, lambda img: difference(welcome, img) > 0.05, "Hit mode")
        aim = wait_still(game, "the stick in Hit mode")
        # Turn the stick by 7 events of -6 degrees, then push it up 8 pixels an event.
        game.drag(w // 2, h - 60, w // 2 - 42, h - 60, steps=7)
        game.drag(w // 2, h - 60, w // 2, h - 140, steps=10)
        wait_statistics(game, 1)
        after = wait_still(game, "the end of the first shot")
        check(difference(aim, after) > 0.0005, "the first stroke changed nothing")
        # Hit mode again, the stick turned back: the same picture as before the first
        # stroke, with the cue ball on its spot and the rack untouched.
        game.key("1")
        game.drag(w // 2, h - 60, w // 2 + 42, h - 60, steps=7)
        seen = []

        def back_on_spot(img):
            seen.append(difference(aim, img))
            return seen[-1] < 0.0005
        try:
            again = wait_screen(game, back_on_spot, "the cue ball and the stick back on the spot",
                                timeout=30)
        except AssertionError as error:
            raise AssertionError("%s; share of the view unlike before the stroke: %r"
                                 % (error, seen[-3:]))
        game.drag(w // 2, h - 60, w // 2, h - 140, steps=10)
        wait_statistics(game, 2)
        broken = wait_still(game, "the end of the second shot")
        check(difference(again, broken) > 0.005, "the second stroke did not break the rack")
        quit_game(game)
        no_gl_errors(game)
    finally:
        game.kill()


def case_menu_keys():
    game = started()
    try:
        intro = game.screenshot()
        game.key("space")
        table = wait_redraw(game, intro, "the table in Stick mode")
        # a: re-rack and one statistics line.
        game.key("a")
        out = game.wait_output(lambda o: STATS.search(o), timeout=60)
        check(len(STATS.findall(out)) == 1, "a: want one statistics line, got %r" % out)
        # h: the dark translucent help panel over the scene: inside its frame, away from
        # the text, each channel becomes 0.28 of the scene's plus 0.15.
        scene = game.screenshot()
        game.key("h")
        helpimg = wait_redraw(game, scene, "the help panel")
        for x, y in [(52, 200), (52, 400), (300, 457)]:
            for old, new in zip(scene.pixel(x, y), helpimg.pixel(x, y)):
                check(abs(new - (0.28 * old + 0.15 * 255)) < 4,
                      "help panel at %d,%d: %s over %s" % (x, y, helpimg.pixel(x, y), scene.pixel(x, y)))
        game.key("h")
        lit = wait_redraw(game, helpimg, "the help panel to go")
        # w: the outline view with its flat green felt.
        game.key("w")
        wire = wait_redraw(game, lit, "the outline view")
        felt = sum(1 for p in table_view_pixels(wire) if p == (0, 102, 0))
        check(felt > 100, "no flat felt in the outline view")
        check(difference(table, wire) > 0.05, "w did not change the view")
        game.key("w")
        # t: pictures off changes how the object balls look.
        normal = wait_redraw(game, wire, "the lit view again")
        game.key("t")
        plain = wait_redraw(game, normal, "the balls without pictures")
        check(difference(normal, plain) > 0.0005, "t did not change the balls")
        check(len(STATS.findall(game.stdout())) == 1, "menu keys printed statistics")
        quit_game(game, "Escape")
        no_gl_errors(game)
    finally:
        game.kill()


def case_menu_mouse():
    game = started()
    try:
        intro = game.screenshot()
        game.key("space")
        wait_redraw(game, intro, "the table in Stick mode")
        # Right button menu: entry 1 is "Practice", which re-racks and runs the loop.
        game.menu(1, 8)
        out = game.wait_output(lambda o: STATS.search(o), timeout=60)
        check(len(STATS.findall(out)) == 1, "Practice: want one statistics line, got %r" % out)
        # Entry 7 is "Quit".
        game.menu(7, 8)
        status = game.wait_exit()
        check(status == 1, "exit status after menu Quit is %s" % status)
    finally:
        game.kill()


def case_missing_data():
    cases = [("intro.png", "Error: couldn't load texture image! 0\n"),
             ("9.png", "Error: couldn't load texture image! 9\n"),
             ("pooltable.obj", 'glmReadOBJ() failed: can\'t open data file "data/pooltable.obj".\n')]
    for missing, message in cases:
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copytree(os.path.join(SOURCE_DIR, "data"), os.path.join(tmp, "data"))
            os.remove(os.path.join(tmp, "data", missing))
            game = start(cwd=tmp)
            try:
                status = game.wait_exit(timeout=60)
                check(status == 1, "missing %s: exit status %s" % (missing, status))
                check(game.stderr().endswith(message),
                      "missing %s: stderr %r" % (missing, game.stderr()))
            finally:
                game.kill()


def case_resize():
    game = started()
    try:
        game.key("space")
        for w, h in [(300, 200), (300, 20), (600, 512)]:
            xdrive.xdotool("windowsize", game.window, w, h)
            wait_until(lambda: game.geometry() == (w, h), "the window to become %dx%d" % (w, h))
            if h > STATUS_HEIGHT:
                resized = wait_still(game, "the picture at %dx%d" % (w, h))
                game.key("w")  # draws at once
                img = wait_redraw(game, resized, "the outline view switched at %dx%d" % (w, h))
                # The status bar's outer bevel: a white top edge along the window's top.
                check(img.pixel(w // 2, 0) == (255, 255, 255), "status bar not on top at %dx%d" % (w, h))
            else:
                # No table view to watch; the game handles the key before the next resize,
                # which comes after it in its event queue.
                game.key("w")
        no_gl_errors(game)
        check(game.proc.poll() is None, "game died while resizing")
        quit_game(game)
    finally:
        game.kill()


# Status bar messages that tests wait between.
BUSY = "Busy.."  # a shot in progress


def shows(image, message):
    """Whether the status bar holds a message as long as `message`: enough to tell apart
    the few messages a test waits between."""
    return xdrive.status_length(image) == len(message)


def outline_view(image):
    return sum(1 for p in table_view_pixels(image) if p == (0, 102, 0)) > 100


def hardest_break(game):
    """On a new real table, whose cue is in hand and aimed at the rack: the stick drawn
    all the way back by a drag down (300 pixels, more than the full draw), then Enter,
    the hardest straight break."""
    w, h = game.geometry()
    game.drag(w // 2, h // 2 - 150, w // 2, h // 2 + 150, steps=6)
    game.key("Return")


class ShotOver(Exception):
    """The shot ended before the test saw what it needed of it."""


def outline_in_shot(game, condition, what):
    """The first picture of the shot in progress in the outline view for which
    condition holds. Raises ShotOver when the shot ends without one."""
    def look():
        # Read before the picture, so that a shot over by then cannot pass for one still
        # in progress.
        over = game.statistics()
        image = game.screenshot()
        if outline_view(image):
            # Each frame of the shot reads "Busy.."; anything else is a table at rest.
            if not shows(image, BUSY):
                raise ShotOver("the shot was over before the test saw " + what)
            if condition(image):
                return image
        if over:
            raise ShotOver("the shot ended before the test saw " + what)
        return None
    return game.wait_for(look, what)


def case_real_table():
    """--table real: a hard break plays in real time, frame after frame, while the
    window goes on answering: a key in the middle of the shot changes the view while the
    balls roll on, and `q` quits before the shot is over."""
    game = started(args=("--table", "real"))
    try:
        hardest_break(game)
        lines = game.wait_statistics(1)
        check(len(lines) == 1, "want one statistics line for the break, got %r" % game.stdout())
        frames, seconds, _ = lines[0]
        # The break runs over five seconds on the simulator's clock, and a busy machine
        # only lengthens it; a shot played as fast as frames can be drawn takes a moment.
        check(seconds >= 3, "the break lasted %g s in %d frames; want several seconds on the clock"
              % (seconds, frames))
        quit_game(game)
        no_gl_errors(game)
    finally:
        game.kill()

    # A loaded machine can let the shot end before the test has seen what it needs, which
    # proves nothing either way: then a fresh game breaks again.
    missed = []
    while len(missed) < 5:
        game = started(args=("--table", "real"))
        try:
            hardest_break(game)
            # Queued behind the stroke: a game that played the shot through before reading
            # input again would switch the view only once the balls were still.
            game.key("w")
            first = outline_in_shot(game, lambda image: True, "the outline view of the shot in progress")
            outline_in_shot(game, lambda image: difference(first, image) > 0.002,
                            "a later frame of the shot in the outline view, the balls moved on")
            game.key("q")
            status = game.wait_exit(after="q in the middle of the shot")
            check(status == 1, "exit status after q during the shot is %s, want 1" % status)
            if game.statistics():
                raise ShotOver("the shot ended before q was taken")
            no_gl_errors(game)
            return
        except ShotOver as missing:
            missed.append(str(missing))
            print("break %d: %s; trying again" % (len(missed), missing), flush=True)
        finally:
            game.kill()
    raise AssertionError("no break in %d let the test see the game answer in the middle of the shot: %s"
                         % (len(missed), "; ".join(missed)))


def case_leaks():
    """A whole session (start-up, a re-rack with its shot loop, the outline view, Quit)
    under valgrind: nothing of ours may be definitely lost. The GL driver's and the
    window system's own allocations are suppressed in leaks.supp."""
    supp = os.path.join(SOURCE_DIR, "tests", "e2e", "leaks.supp")
    log = tempfile.NamedTemporaryFile(suffix=".valgrind", delete=False).name
    # Keep the symbols of the GL driver, which is unloaded before the leak check runs.
    # Only leaks are judged here: the software renderer's JIT code upsets valgrind's
    # other checks.
    wrapper = ("valgrind", "--leak-check=full", "--show-leak-kinds=definite", "--keep-debuginfo=yes",
               "--undef-value-errors=no", "--suppressions=" + supp, "--log-file=" + log)
    game = start(wrapper=wrapper)
    try:
        game.wait_window(timeout=240)
        game.wait_welcome(timeout=240)
        game.key("a")
        game.wait_output(lambda o: STATS.search(o), timeout=240)
        lit = wait_still(game, "the end of the shot", timeout=240)
        game.key("w")
        wait_redraw(game, lit, "the outline view", timeout=240)
        game.key("q")
        status = game.wait_exit(timeout=240)
        report = open(log).read()
        check(status == 1, "exit status %s under valgrind:\n%s" % (status, report[-4000:]))
        check("LEAK SUMMARY" in report or "All heap blocks were freed" in report,
              "valgrind made no leak check:\n" + report[-4000:])
        check("definitely lost in loss record" not in report, "leak report:\n" + report[-8000:])
    finally:
        game.kill()
        os.unlink(log)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    CASES[CASE]()
    print("e2e %s: passed" % CASE)
