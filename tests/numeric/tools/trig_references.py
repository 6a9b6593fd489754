#!/usr/bin/env python3
"""Prints the rows of the degree and grad trigonometry table in tests/numeric/angle_reference_tests.cpp.

Each argument is a double, that is an exact rational; it is reduced to the nearest whole number of right
angles with exact rational arithmetic, and only the remainder goes to 60-digit mpmath. Each reference is
written as the nearest double plus the nearest double to what that leaves out, so the test can measure
ulps against the exact value. Rows are the hand-picked arguments below and, from a seeded random sample,
those where the plain radian formula misses by more than 1 ulp (rows the table is there to catch).

Run: python3 tests/numeric/tools/trig_references.py > rows.txt   (needs python3-mpmath; not built)
"""
import math
import random
from fractions import Fraction

import mpmath

mpmath.mp.dps = 60
PI = 3.141592653589793
POLE = 9.999999999e99


def exact(v, unit):
    """sin, cos, tan of v (tan None at an odd right angle), each an mpf."""
    quarter = 90 if unit == "DEG" else 100
    f = Fraction(v)
    k = round(f / quarter)
    r = f - k * quarter
    x = mpmath.mpf(r.numerator) / r.denominator / (2 * quarter)
    sr, cr = mpmath.sinpi(x), mpmath.cospi(x)
    s, c = [(sr, cr), (cr, -sr), (-sr, -cr), (-cr, sr)][k % 4]
    return s, c, (s / c if c != 0 else None)


def ulp(ref):
    e = math.frexp(float(ref))[1]
    return mpmath.mpf(2) ** (max(e, -1021) - 53)


def ulps_off(x, ref):
    if ref == 0:
        return 0 if x == 0 else math.inf
    return abs(mpmath.mpf(x) - ref) / ulp(ref)


def plain(v, unit):
    """The formula the table guards against: whole turns off, then the rest through π at once."""
    turn = 360.0 if unit == "DEG" else 400.0
    x = (math.fmod(v, turn) * PI) / (turn / 2.0)
    return math.sin(x), math.cos(x), math.tan(x)


def split(ref):
    hi = float(ref)
    return hi, float(ref - mpmath.mpf(hi))


def row(v, unit):
    s, c, t = exact(v, unit)
    parts = []
    for ref in (s, c):
        parts.append("{%r, %r}" % split(ref))
    if t is None:
        parts.append("{%r, 0.0}" % (math.copysign(POLE, v)))
    elif abs(t) > 1e300:
        return None  # beyond the largest double: the result guard's business
    else:
        parts.append("{%r, %r}" % split(t))
    return "    {%r, \"%s\", %s}," % (v, unit, ", ".join(parts))


picked = {
    "DEG": [-539.99999939467011, 0.0, 45.0, -45.0, 90.0, 270.0, -90.0, 1e-300, -1e-300, 89.999999999999,
            90.00000000001, 179.99999999999997, 180.00000000000003, 269.99999999999994, 359.99999999999994,
            -719.9999999999999, 1e22, -1e22, 123456789.123, 1e15 + 0.5, 3e-9, 30.0, 60.0],
    "GRAD": [-599.9999993946701, 0.0, 50.0, -50.0, 100.0, 300.0, -100.0, 1e-300, 99.99999999999999,
             100.00000000000001, 199.99999999999997, 399.99999999999994, -399.99999999999994, 1e22,
             987654321.5, 2e-9],
}

random.seed(22)
for unit, quarter in (("DEG", 90), ("GRAD", 100)):
    found = 0
    while found < 24:
        k = random.randint(-40, 40)
        if random.random() < 0.5:
            v = k * quarter + random.choice([-1, 1]) * 10 ** random.uniform(-12, 1)
        else:
            v = k * quarter + random.uniform(-quarter / 2, quarter / 2)
        refs = exact(v, unit)
        old = plain(v, unit)
        if any(r is not None and ulps_off(o, r) > 1 for o, r in zip(old, refs)) and row(v, unit):
            picked[unit].append(v)
            found += 1

for unit, args in picked.items():
    for v in args:
        r = row(v, unit)
        if r:
            print(r)
