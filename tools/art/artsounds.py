"""The four sound effects, synthesised: cushion thud, pocket drop, ball click, cue tap.

Each is a sum of decaying partials and filtered noise, shaped by an envelope
that starts and ends at silence (short fades, so no clicks at the ends), and
scaled to a peak of 80 percent of full scale.
"""

from artmath import PI, sin, exp, Lcg

RATE = 22050
PEAK = 0.8


def _partial(t, freq, decay, phase=0.0, glide=0.0):
    """A sine whose frequency glides down by `glide` (fraction) as it decays."""
    f = freq * (1.0 - glide * (1.0 - exp(-t * 30.0)))
    return sin(2.0 * PI * f * t + phase) * exp(-t / decay)


class _Noise:
    """White noise through a two-pole resonator: a band of noise around a centre frequency."""

    def __init__(self, seed, centre, q):
        self.rng = Lcg(seed)
        w = 2.0 * PI * centre / RATE
        r = 1.0 - w / (2.0 * q)
        self.a1 = 2.0 * r * (1.0 - w * w / 2.0)   # 2 r cos w, cos from its series (w small)
        self.a2 = -r * r
        self.y1 = 0.0
        self.y2 = 0.0
        self.gain = (1.0 - r)

    def next(self):
        x = self.rng.signed()
        y = self.gain * x + self.a1 * self.y1 + self.a2 * self.y2
        self.y2 = self.y1
        self.y1 = y
        return y


def _finish(samples, fade_in, fade_out):
    n = len(samples)
    fi = int(fade_in * RATE)
    fo = int(fade_out * RATE)
    out = []
    for i, v in enumerate(samples):
        g = 1.0
        if i < fi:
            g = i / fi
        if i >= n - fo:
            g = min(g, (n - 1 - i) / fo)
        out.append(v * g)
    peak = max(abs(v) for v in out)
    scale = PEAK * 32767.0 / peak
    return [int(round(v * scale)) for v in out]


def bumper():
    """A ball against the cushion: a soft, low rubber thud."""
    n = int(0.28 * RATE)
    noise = _Noise(11, 260.0, 2.0)
    s = []
    for i in range(n):
        t = i / RATE
        v = 0.9 * _partial(t, 118.0, 0.060, glide=0.25)
        v += 0.45 * _partial(t, 205.0, 0.035, 0.7, glide=0.2)
        v += 0.20 * _partial(t, 410.0, 0.012, 1.3)
        v += 6.0 * noise.next() * exp(-t / 0.010)
        s.append(v)
    return _finish(s, 0.002, 0.04)


def sunk_ball():
    """A ball dropping into a pocket: a hollow knock, a second bounce and a short roll."""
    n = int(0.46 * RATE)
    knock = _Noise(23, 900.0, 3.0)
    roll = _Noise(29, 320.0, 1.5)
    s = []
    for i in range(n):
        t = i / RATE
        v = 0.8 * _partial(t, 190.0, 0.07, glide=0.1)
        v += 0.35 * _partial(t, 523.0, 0.03, 0.4)
        v += 5.0 * knock.next() * exp(-t / 0.006)
        t2 = t - 0.14
        if t2 > 0.0:
            v += 0.45 * _partial(t2, 160.0, 0.05, 0.2) + 0.2 * _partial(t2, 470.0, 0.02)
            v += 2.5 * knock.next() * exp(-t2 / 0.005)
        t3 = t - 0.22
        if t3 > 0.0:
            env = (1.0 - exp(-t3 / 0.02)) * exp(-t3 / 0.08)
            v += 3.0 * roll.next() * env
        s.append(v)
    return _finish(s, 0.002, 0.06)


def ball_hit():
    """Two balls meeting: a short, bright click."""
    n = int(0.16 * RATE)
    noise = _Noise(37, 3800.0, 4.0)
    s = []
    for i in range(n):
        t = i / RATE
        v = 0.7 * _partial(t, 2650.0, 0.010)
        v += 0.5 * _partial(t, 3930.0, 0.006, 0.5)
        v += 0.3 * _partial(t, 1480.0, 0.018, 1.1)
        v += 0.12 * _partial(t, 5600.0, 0.004, 0.2)
        v += 5.0 * noise.next() * exp(-t / 0.002)
        s.append(v)
    return _finish(s, 0.0006, 0.03)


def hit_cue():
    """The cue's leather tip on the ball: a dull, woody tap."""
    n = int(0.18 * RATE)
    noise = _Noise(41, 1500.0, 2.0)
    s = []
    for i in range(n):
        t = i / RATE
        v = 0.6 * _partial(t, 1150.0, 0.014)
        v += 0.5 * _partial(t, 640.0, 0.022, 0.8)
        v += 0.25 * _partial(t, 2300.0, 0.006, 0.3)
        v += 0.3 * _partial(t, 240.0, 0.03, 0.0)
        v += 4.0 * noise.next() * exp(-t / 0.003)
        s.append(v)
    return _finish(s, 0.001, 0.04)


SOUNDS = {
    "bumper.wav": bumper,
    "sunk_ball.wav": sunk_ball,
    "ball_hit.wav": ball_hit,
    "hit_cue.wav": hit_cue,
}
