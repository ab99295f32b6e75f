"""The Python module zelbar against zelbar-sim (the same library behind a JSON door):
the same scene gives the same shot to the bit, the same table and the same refusals;
the many-scenes call gives what one call a scene gives, in each of its input forms;
the README's examples run."""
import json
import math
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
import pytest

import zelbar

SIM = os.environ["ZELBAR_SIM"]


def sim(scene, *arguments):
    return subprocess.run([SIM, *arguments], input=json.dumps(scene), capture_output=True, text=True)


SCENES = [
    {"balls": [[0, 22.08, 22.0], [1, 22.08, 66.0]], "aim": [0.0, 1.0], "speed": 100.0, "tip": [0.0, 0.0]},
    {"balls": None, "aim": [0.01, 1.0], "speed": 300.0, "tip": [0.2, -0.3]},
    {"balls": [[0, 40.0, 80.0]], "aim": [1.0, 1.3], "speed": 40.0, "tip": [0.0, 0.4]},
    {"balls": [[0, 10.0, 30.0], [7, 10.0, 60.0], [3, 30.0, 50.0]], "aim": [0.3, 1.0], "speed": 250.0,
     "tip": [-0.5, 0.5]},
]


def as_json(scene):
    out = {"shot": {"aim": scene["aim"], "speed": scene["speed"], "tip": scene["tip"]}, "trace": True}
    if scene["balls"] is not None:
        out["balls"] = [{"number": int(n), "x": x, "y": y} for n, x, y in scene["balls"]]
    return out


@pytest.mark.parametrize("scene", SCENES)
def test_round_trip_against_zelbar_sim(scene):
    shot = zelbar.simulate(scene["balls"], aim=scene["aim"], speed=scene["speed"], tip=scene["tip"], trace=True)
    r = sim(as_json(scene))
    assert r.returncode == 0, r.stderr
    expected = json.loads(r.stdout)
    events, states = shot["events"], shot["states"]
    assert len(events) == len(expected["events"])
    for k, e in enumerate(expected["events"]):
        row = events[k]
        assert row["time"] == e["time"]
        assert zelbar.EVENT_KINDS[row["kind"]] == e["kind"]
        assert [b for b in (row["ball_a"], row["ball_b"]) if b >= 0] == e["balls"]
        assert row["cushion"] == e.get("cushion", -1)
        assert row["cushion_end"] == {"a": 0, "b": 1}.get(e.get("cushionEnd"), -1)
        assert row["pocket"] == e.get("pocket", -1)
        for i, s in enumerate(e["states"]):
            mine = states[k, i]
            assert mine["number"] == s["number"]
            for field in ("x", "y", "vx", "vy", "wx", "wy", "wz"):
                assert mine[field] == s[field], (k, i, field)
            assert zelbar.MOTIONS[mine["motion"]] == s["motion"]
    assert shot["duration"] == expected["duration"]
    for row, f in zip(shot["final"], expected["final"]):
        assert (row["number"], row["x"], row["y"]) == (f["number"], f["x"], f["y"])
        assert (zelbar.MOTIONS[row["motion"]] != "pocketed") == f["onTable"]


def test_table_is_zelbar_sims():
    t = zelbar.table()
    expected = json.loads(subprocess.run([SIM, "--table"], capture_output=True, text=True, check=True).stdout)
    assert t["felt"] == (expected["felt"]["width"], expected["felt"]["length"])
    assert t["cushions"].tolist() == [[c["a"], c["b"]] for c in expected["cushions"]]
    assert t["pockets"].tolist() == [[p["x"], p["y"], p["radius"]] for p in expected["pockets"]]
    assert np.allclose(np.hypot(t["inward"][:, 0], t["inward"][:, 1]), 1)


NAN = float("nan")
BAD = [
    # (balls, aim, speed, tip, message): zelbar-sim's own where it reads the same scene
    ([[0, 22, 22], [5, 23, 23]], (0, 1), 100, (0, 0), "balls 0 and 5 overlap"),
    ([[0, 50, 60]], (0, 1), 100, (0, 0), "ball 0 is off the felt"),
    ([[0, 22, 20], [0, 22, 60]], (0, 1), 100, (0, 0), "ball 0 is there twice"),
    ([[1, 22, 60]], (0, 1), 100, (0, 0), "the cue ball (number 0) is missing"),
    ([[0, 22, 22]], (0, 0), 100, (0, 0), "the aim is zero or too long to be a direction"),
    ([[0, 22, 22]], (0, 1), 100, (0.6, 0), "the tip is more than half a radius off centre"),
    ([[0, 22, 22]], (0, 1), -5, (0, 0), "the speed is negative"),
    ([[0, 22, 22]], (0, 1), 3001, (0, 0), "the speed is above 3000 table units a second, ten times a hard break"),
    # only Python can say these: JSON has no NaN
    ([[0, NAN, 22]], (0, 1), 100, (0, 0), "ball 0's position is not a finite number"),
    ([[0, 22, 22]], (NAN, 1), 100, (0, 0), "the aim is not a finite number"),
    ([[0, 22, 22]], (0, 1), NAN, (0, 0), "the speed is not a finite number"),
    ([[0, 22, 22]], (0, 1), 100, (0, float("inf")), "the tip is not a finite number"),
    ([[0.5, 22, 22]], (0, 1), 100, (0, 0), "ball number 0.5 is not a whole number from 0 to 15"),
    ([[16, 22, 22]], (0, 1), 100, (0, 0), "ball number 16.0 is not a whole number from 0 to 15"),
    ([[0, 22]], (0, 1), 100, (0, 0), "balls must be an (n, 3) array of number, x, y"),
]


@pytest.mark.parametrize("balls, aim, speed, tip, message", BAD)
def test_bad_input_is_a_value_error_with_the_librarys_reason(balls, aim, speed, tip, message):
    with pytest.raises(ValueError) as raised:
        zelbar.simulate(balls, aim=aim, speed=speed, tip=tip)
    assert str(raised.value) == message
    strokes = np.array([[1, 0, 10, 0, 0], [aim[0], aim[1], speed, tip[0], tip[1]]])
    with pytest.raises(ValueError) as raised:
        zelbar.simulate_many([np.array([[0, 30, 30]]), np.array(balls)], strokes)
    assert str(raised.value) == "scene 1: " + message
    values = np.ravel(balls).tolist() + list(aim) + [speed] + list(tip)
    if all(math.isfinite(v) for v in values) and len(balls[0]) == 3 \
            and all(float(b[0]).is_integer() and 0 <= b[0] <= 15 for b in balls):
        scene = {"balls": balls, "aim": list(aim), "speed": speed, "tip": list(tip)}
        r = sim(as_json(scene))
        assert (r.returncode, r.stderr) == (1, "zelbar-sim: %s\n" % message)


def test_a_shot_cut_short_is_an_error_alone_and_flagged_among_many():
    with pytest.raises(RuntimeError, match="cut short at the limit of 10 events"):
        zelbar.simulate(speed=300, max_events=10)
    many = zelbar.simulate_many(None, np.array([[0, 1, 300, 0, 0], [0, 1, 1, 0, 0]]), max_events=10)
    assert many["cut_short"].tolist() == [True, False]
    assert many["first_event"].tolist()[1] == 10


def random_scenes(count, seed):
    rng = np.random.default_rng(seed)
    balls, strokes = [], []
    while len(balls) < count:
        n = int(rng.integers(1, 5))
        places = np.column_stack([rng.uniform(3, 41, n), rng.uniform(3, 85, n)])
        gaps = np.hypot(*(places[:, None, :] - places[None, :, :]).transpose(2, 0, 1)) + 10 * np.eye(n)
        if gaps.min() < 2.3:
            continue
        numbers = np.concatenate([[0], rng.choice(np.arange(1, 16), n - 1, replace=False)])
        balls.append(np.column_stack([numbers, places]))
        angle = rng.uniform(0, 2 * np.pi)
        strokes.append([np.cos(angle), np.sin(angle), rng.uniform(0, 300), *rng.uniform(-0.5, 0.5, 2)])
    return balls, np.array(strokes)


@pytest.mark.parametrize("form", ["list", "array", "one scene for all"])
def test_many_scenes_give_what_one_at_a_time_gives(form):
    balls, strokes = random_scenes(60, 34)
    if form == "array":
        balls = [b[:1] for b in balls]
        arg = np.stack(balls)
    elif form == "one scene for all":
        balls = [balls[0]] * len(strokes)
        arg = balls[0]
    else:
        arg = balls
    many = zelbar.simulate_many(arg, strokes)
    assert len(many["first_event"]) == len(strokes) + 1
    for k, (b, s) in enumerate(zip(balls, strokes)):
        one = zelbar.simulate(b, aim=s[:2], speed=s[2], tip=s[3:])
        events = many["events"][many["first_event"][k]:many["first_event"][k + 1]]
        assert (events == one["events"]).all(), k
        assert (many["final"][k, :len(b)] == one["final"]).all(), k
        assert (many["final"][k, len(b):]["number"] == -1).all()
        assert many["duration"][k] == one["duration"]
    assert not many["cut_short"].any()


def test_the_readmes_examples_run():
    readme = open(os.path.join(os.path.dirname(__file__), "..", "..", "README.md")).read()
    section = readme.split("## The Python module", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```python\n(.*?)```", section, re.S)
    assert len(blocks) == 3
    assert len(blocks[0].strip().splitlines()) == 5
    for block in blocks:
        # A file of its own: a process pool's workers import the main module.
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "example.py")
            with open(script, "w") as f:
                f.write(block)
            r = subprocess.run([sys.executable, script], capture_output=True, text=True, timeout=120)
            assert r.returncode == 0, r.stderr
            assert r.stdout
