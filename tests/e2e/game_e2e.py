#!/usr/bin/env python3
"""End-to-end tests: the real game binary on its own virtual X server, driven by real X
input events, checked by its window's pixels, its console output and its exit status.

Usage: game_e2e.py BINARY SOURCE_DIR CASE   (each CASE is one CTest test)"""

import os
import re
import shutil
import sys
import tempfile
import time

BINARY, SOURCE_DIR, CASE = sys.argv[1:4]
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import xdrive  # noqa: E402

STATS = re.compile(r"^F: (\d+) T: (\S+) fps: (\S+)$", re.M)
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
    status = game.wait_exit()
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
    deadline = time.time() + timeout
    while time.time() < deadline:
        img = game.screenshot()
        if condition(img):
            return img
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def wait_still(game, what, timeout=60):
    """Polls until two screenshots in a row show the same table view."""
    last = [game.screenshot()]

    def same(img):
        still = difference(last[0], img) == 0
        last[0] = img
        return still
    return wait_screen(game, same, what, timeout)


def wait_redraw(game, before, what, timeout=60):
    """Waits until the window shows something other than `before` and then holds still;
    returns the new picture."""
    wait_screen(game, lambda img: img.data != before.data, what, timeout)
    return wait_still(game, what, timeout)


def wait_until(condition, what, timeout=30):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def wait_statistics(game, count, timeout=120):
    out = game.wait_output(lambda o: len(STATS.findall(o)) >= count, timeout=timeout)
    check(len(STATS.findall(out)) == count, "want %d statistics lines, got %r" % (count, out))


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


def case_real_table():
    """--table real: a hard break plays in real time, frame after frame, while the
    window goes on answering: `q` in the middle of the shot quits at once."""
    game = started(args=("--table", "real"))
    try:
        welcome = game.screenshot()
        game.key("1")
        wait_redraw(game, welcome, "Hit mode")
        w, h = game.geometry()
        game.drag(w // 2, h - 60, w // 2, h - 220, steps=4)  # 40 pixels a step: the hardest break
        struck = time.time()
        first = game.screenshot()
        time.sleep(0.3)
        second = game.screenshot()
        check(difference(first, second) > 0.002, "the balls did not move between two moments of the shot")
        # A break of several seconds on the clock is still rolling after one.
        while time.time() - struck < 1.0:
            time.sleep(0.05)
        check(not STATS.search(game.stdout()), "the shot ended within a second: " + game.stdout())
        quitting = time.time()
        quit_game(game)
        check(time.time() - quitting < 3, "q took %.1f s to quit during the shot" % (time.time() - quitting))
        no_gl_errors(game)
    finally:
        game.kill()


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
