#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Exact check of the gap the shortest formatters' products rely on (obligation 2 in
src/shortest/shortest_core.h): for every finite value of both types, the exact fraction
of every scaled end the formatter forms is 0 or lies in [cut, 1 - error), with
cut = 2^-64, error = 2^-68 for double and cut = 2^-32, error = 2^-34 for float; every
end outside that interval is listed and must round to odd, through the formatter's own
arithmetic with the committed table, as the exact end does (a fraction below the cut is
harmless when the integer part is odd).

The ends, exactly as src/shortest/shortest_core.h forms them: for the exponent field f
of a value c 2^q (c the integer significand, q = max(f, 1) - bias - fraction bits),
  - the symmetric interval (the fraction is not 0, or f <= 1): k = floor(log10 2^q) and
    the ends cb = 4c - 2, 4c and 4c + 2, for every c of the binade (1 to 2^p - 1 for
    f = 0, 2^p to 2^(p+1) - 1 for f = 1, 2^p + 1 to 2^(p+1) - 1 above);
  - the power of two above the lowest binade (f >= 2, c = 2^p): k = floor(log10 3/4 2^q)
    and cb = 4c - 1, 4c, 4c + 2;
each multiplied, as cp = cb << h with h = q + floor(log2 10^-k) + 1, by the table's upper
bound of 10^-k 2^(127 - floor(log2 10^-k)); the exact scaled end is X = cb 2^q 10^-k.

X = cb N / D (N, D coprime): its fraction is ((cb N) mod D) / D, an affine function of c
modulo D over a range of c. The least nonzero and the greatest value of (a x + b) mod m
over 0 <= x < n come from a Euclid-like descent (mod_linear_extremes), in O(log m)
steps, without visiting the significands. The descent is itself checked against
enumeration (small instances, windows of real binades) before it is trusted; with
--enumerate-float it is also checked against every significand of every float binade.

Also checked: the product's error bound stated beside the cut (cp < 2^59 and g less
than one unit above the power for double; cp < 2^30 and the upper half of g plus one
for float), and, for the ends closest to the integers, that the library's own
arithmetic with the committed table rounds to odd as the exact end does.

Exit status 0 when every end of both types rounds to odd as the exact one; the figures,
the ends outside the interval and the closest ends inside it are printed."""
import argparse
import math
import os
import random
import sys
import time
from fractions import Fraction

sys.path.insert(0, os.path.dirname(__file__))
import gen_shortest_tables as tables  # noqa: E402

sys.setrecursionlimit(20000)


def mod_linear_extremes(n, m, a, b):
    """(lo, x_lo, hi, x_hi): the least and the greatest of (a x + b) mod m over
    0 <= x < n, and an x where each is reached; n >= 1, m >= 1, 0 <= a, b < m.

    The values rise by a until they pass m and wrap. Between wraps they rise, so the
    least is at x = 0 or just after a wrap, the greatest at x = n - 1 or just before
    one. The j-th wrap (j = 1 .. J, J = floor((a (n - 1) + b) / m)) happens at
    x_j = ceil((j m - b) / a), and the value there is (b - j m) mod a: the same problem
    over j with modulus a, multiplier (-m) mod a. Just before it the value is that one
    plus m - a. A multiplier above m / 2 is first reflected, (a x + b) mod m =
    m - 1 - ((m - a) x + m - 1 - b) mod m, so the modulus at least halves per level."""
    if a == 0:
        return b, 0, b, 0
    if 2 * a > m:
        lo, x_lo, hi, x_hi = mod_linear_extremes(n, m, m - a, m - 1 - b)
        return m - 1 - hi, x_hi, m - 1 - lo, x_lo
    last = a * (n - 1) + b
    wraps = last // m
    if wraps == 0:
        return b, 0, last, n - 1
    lo, j_lo, hi, j_hi = mod_linear_extremes(wraps, a, (-m) % a, (b - m) % a)
    # wrap j = index + 1 happens at x = ceil((j m - b) / a)
    x_lo = -((b - (j_lo + 1) * m) // a)
    x_hi = -((b - (j_hi + 1) * m) // a) - 1
    hi += m - a
    if b <= lo:
        lo, x_lo = b, 0
    if last - wraps * m >= hi:
        hi, x_hi = last - wraps * m, n - 1
    return lo, x_lo, hi, x_hi


def mod_linear_below(n, m, a, b, bound):
    """Every x, 0 <= x < n, with (a x + b) mod m < bound: the least value of each range,
    the range split at it while it stays below the bound (a few steps per x found)."""
    found, ranges = [], [(0, n)]
    while ranges:
        x0, count = ranges.pop()
        lo, x, _, _ = mod_linear_extremes(count, m, a, (b + a * x0) % m)
        if lo < bound:
            found.append(x0 + x)
            if x > 0:
                ranges.append((x0, x))
            if x + 1 < count:
                ranges.append((x0 + x + 1, count - x - 1))
    return sorted(found)


class Layout:
    def __init__(self, name, fraction_bits, bias, max_field, cut_bits, error_bits):
        self.name = name
        self.p = fraction_bits
        self.bias = bias
        self.max_field = max_field  # the largest finite exponent field
        self.cut = Fraction(1, 1 << cut_bits)
        self.error = Fraction(1, 1 << error_bits)
        self.cut_bits, self.error_bits = cut_bits, error_bits
        # double: the whole 128-bit g; float: its upper half plus one
        self.whole_multiplier = fraction_bits > 32
        self.hex_digits = 16 if fraction_bits > 32 else 8

    def q(self, field):
        return max(field, 1) - self.bias - self.p

    def bits(self, field, c):
        return field << self.p | (c & ((1 << self.p) - 1))


DOUBLE = Layout("double", 52, 1023, 2046, 64, 68)
FLOAT = Layout("float", 23, 127, 254, 32, 34)


def end_kinds(t, field):
    """(kind, k, h, c_lo, c_hi, d): the ends 4c + d, c_lo <= c <= c_hi, scaled by 10^-k."""
    q = t.q(field)
    one = 1 << t.p
    c_lo = 1 if field == 0 else one if field == 1 else one + 1
    c_hi = one - 1 if field == 0 else 2 * one - 1
    k = tables.floor_log10_pow2(q)
    h = q + tables.floor_log2_pow10(-k) + 1
    kinds = [("lower", k, h, c_lo, c_hi, -2), ("value", k, h, c_lo, c_hi, 0),
             ("upper", k, h, c_lo, c_hi, 2)]
    if field >= 2:
        k = tables.floor_log10_three_quarters_pow2(q)
        h = q + tables.floor_log2_pow10(-k) + 1
        kinds += [("lower of 2^n", k, h, one, one, -1), ("value of 2^n", k, h, one, one, 0),
                  ("upper of 2^n", k, h, one, one, 2)]
    return q, kinds


def ratio(q, k):
    """N, D coprime with 2^q 10^-k = N / D."""
    r = Fraction(2) ** q / Fraction(10) ** k
    return r.numerator, r.denominator


class Gaps:
    """The least distance to the integers from above (a nonzero fraction) and from below
    (1 - fraction) of the ends of one kind over a range of c, with a c reaching each;
    None where every end is an integer. exact: some end is an integer."""

    def __init__(self, above, c_above, below, c_below, exact):
        self.above, self.c_above, self.below, self.c_below, self.exact = above, c_above, below, c_below, exact


def gaps_by_descent(q, k, c_lo, c_hi, d):
    num, den = ratio(q, k)
    n = c_hi - c_lo + 1
    a = 4 * num % den
    b = (4 * c_lo + d) * num % den
    if den == 1:
        return Gaps(None, None, None, None, True)
    # the least nonzero value: (v - 1) mod den sends 0 to the top and v >= 1 to v - 1
    lo, x_lo, hi, _ = mod_linear_extremes(n, den, a, (b - 1) % den)
    exact = hi == den - 1
    above = None if lo + 1 == den else Fraction(lo + 1, den)
    _, _, top, x_top = mod_linear_extremes(n, den, a, b)
    below = None if top == 0 else Fraction(den - top, den)
    return Gaps(above, c_lo + x_lo if above else None, below, c_lo + x_top if below else None, exact)


def ends_outside(q, k, c_lo, c_hi, d, cut_bits, error_bits):
    """The c whose end has a fraction in (0, 2^-cut_bits), and those whose end is within
    2^-error_bits below an integer (1 - fraction <= 2^-error_bits)."""
    num, den = ratio(q, k)
    if den == 1:
        return [], []
    n, a, b = c_hi - c_lo + 1, 4 * num % den, (4 * c_lo + d) * num % den
    # v / den < cut: 1 <= v <= (den - 1) >> cut_bits, i.e. (v - 1) mod den below that
    low = mod_linear_below(n, den, a, (b - 1) % den, (den - 1) >> cut_bits)
    # 1 - v / den <= error: den - 1 - v < den >> error_bits, by the reflection
    high = mod_linear_below(n, den, (den - a) % den, den - 1 - b, den >> error_bits)
    return [c_lo + x for x in low], [c_lo + x for x in high]


def gaps_by_enumeration(q, k, c_lo, c_hi, d):
    num, den = ratio(q, k)
    step = 4 * num % den
    v = (4 * c_lo + d) * num % den
    lo, c_above, top, c_below, exact = den, None, 0, None, False
    for c in range(c_lo, c_hi + 1):
        if v == 0:
            exact = True
        elif v < lo:
            lo, c_above = v, c
        if v > top:
            top, c_below = v, c
        v += step
        if v >= den:
            v -= den
    return Gaps(Fraction(lo, den) if c_above is not None else None, c_above,
                Fraction(den - top, den) if c_below is not None else None, c_below, exact)


def same_gaps(g1, g2):
    return (g1.above, g1.below, g1.exact) == (g2.above, g2.below, g2.exact)


def exact_end(q, k, cb):
    return Fraction(cb) * Fraction(2) ** q / Fraction(10) ** k


def round_to_odd_exact(x):
    f = math.floor(x)
    return f | (1 if x != f else 0)


def round_to_odd_library(t, g, cp):
    """The formatter's arithmetic (binary64_multiply / binary32_multiply)."""
    if t.whole_multiplier:
        p = cp * g  # the whole 192-bit product; the lower 64 bits are dropped
        return (p >> 128) | (1 if (p >> 64) & ((1 << 64) - 1) else 0)
    p = ((g >> 64) + 1) * cp
    return (p >> 64) | (1 if (p & ((1 << 64) - 1)) >> 32 else 0)


def log2(x):
    return math.log2(x.numerator) - math.log2(x.denominator)


def check_type(t, witnesses_per_side, verbose):
    """Every binade, every kind of end. Returns (stated interval holds, every end rounds
    to odd as the exact one, report lines, the ends to test)."""
    g_of = {}
    worst_error = Fraction(0)
    cp_max = 0
    rows = []  # (gap, side, field, kind, c, cb, k, h, q)
    outside = []  # ends outside [cut, 1 - error): (side, field, kind, c, cb, k, h, q)
    exact_fields = set()
    kinds_seen = 0
    for field in range(t.max_field + 1):
        q, kinds = end_kinds(t, field)
        for kind, k, h, c_lo, c_hi, d in kinds:
            kinds_seen += 1
            tables.check(1 <= h <= 4, f"{t.name} field {field}: h = {h}")
            cp_top = (4 * c_hi + d) << h
            tables.check(cp_top < 1 << 64, f"{t.name} field {field}: cp fits 64 bits")
            cp_max = max(cp_max, cp_top)
            if -k not in g_of:
                g_of[-k] = tables.g(-k)
            power = Fraction(10) ** (-k) * Fraction(2) ** (127 - tables.floor_log2(Fraction(10) ** (-k)))
            multiplier = g_of[-k] if t.whole_multiplier else ((g_of[-k] >> 64) + 1) << 64
            excess = multiplier - power
            tables.check(excess > 0, f"{t.name}: the multiplier of 10^{-k} an upper bound")
            worst_error = max(worst_error, Fraction(cp_top) * excess / (1 << 128))
            gp = gaps_by_descent(q, k, c_lo, c_hi, d)
            if gp.exact:
                exact_fields.add(field)
            if gp.above is not None:
                rows.append((gp.above, "above", field, kind, gp.c_above, 4 * gp.c_above + d, k, h, q))
            if gp.below is not None:
                rows.append((gp.below, "below", field, kind, gp.c_below, 4 * gp.c_below + d, k, h, q))
            low, high = ends_outside(q, k, c_lo, c_hi, d, t.cut_bits, t.error_bits)
            outside += [("above", field, kind, c, 4 * c + d, k, h, q) for c in low]
            outside += [("below", field, kind, c, 4 * c + d, k, h, q) for c in high]
            if verbose:
                print(f"{t.name} field {field:4} {kind:12} k {k:4} h {h}: above "
                      f"{'-' if gp.above is None else f'2^{log2(gp.above):.2f}'} below "
                      f"{'-' if gp.below is None else f'2^{log2(gp.below):.2f}'}")
    above = sorted(r for r in rows if r[1] == "above")
    below = sorted(r for r in rows if r[1] == "below")
    lines = [f"{t.name}: {t.max_field + 1} exponent fields, {kinds_seen} end kinds; "
             f"some end an exact integer in {len(exact_fields)} fields"]
    lines.append(f"  product error: cp < 2^{log2(Fraction(cp_max + 1)):.2f}, error < 2^{log2(worst_error):.3f} "
                 f"(stated bound 2^-{t.error_bits})")
    interval = worst_error < t.error and not outside
    exact_road = worst_error < t.error
    if worst_error >= t.error:
        lines.append("  FAIL: the product's error reaches the stated bound")
    a0, b0 = above[0], below[0]
    lines.append(f"  least fraction above an integer: 2^{log2(a0[0]):.3f} (field {a0[2]}, {a0[3]}, c = {a0[4]}); "
                 f"cut 2^-{t.cut_bits}")
    lines.append(f"  least distance below an integer: 2^{log2(b0[0]):.3f} (field {b0[2]}, {b0[3]}, c = {b0[4]}); "
                 f"needs > 2^-{t.error_bits}")
    lines.append(f"  ends outside [2^-{t.cut_bits}, 1 - 2^-{t.error_bits}): {len(outside)}")
    # Every end outside the interval, and the tightest ends inside it, through the
    # library's arithmetic with the committed table against the exact rounding to odd.
    tested = []
    for side, field, kind, c, cb, k, h, q in outside:
        x = exact_end(q, k, cb)
        lib = round_to_odd_library(t, g_of[-k], cb << h)
        ex = round_to_odd_exact(x)
        gap = x - math.floor(x) if side == "above" else math.ceil(x) - x
        verdict = "same rounding to odd" if lib == ex else "DIFFERENT rounding to odd"
        lines.append(f"    0x{t.bits(field, c):0{t.hex_digits}x} field {field} {kind} c = {c}: "
                     f"{side} 2^{log2(gap):.3f}, integer part {'odd' if math.floor(x) & 1 else 'even'}, "
                     f"library {lib} exact {ex}: {verdict}")
        exact_road &= lib == ex
        tested.append((t.bits(field, c), f"{side} 2^{log2(gap):.3f}"))
    for gap, side, field, kind, c, cb, k, h, q in above[:witnesses_per_side] + below[:witnesses_per_side]:
        lib = round_to_odd_library(t, g_of[-k], cb << h)
        if lib != round_to_odd_exact(exact_end(q, k, cb)):
            exact_road = False
            lines.append(f"  FAIL: field {field} c = {c} {kind}: the library rounds to odd differently")
        if (t.bits(field, c), f"{side} 2^{log2(gap):.3f}") not in tested:
            tested.append((t.bits(field, c), f"{side} 2^{log2(gap):.3f}"))
    lines.append(f"  verdict: the stated interval {'holds' if interval else 'does NOT hold'}; "
                 f"every end rounds to odd {'as the exact one' if exact_road else 'WRONGLY somewhere'}")
    return interval, exact_road, lines, tested


def self_test(seed):
    """The descent against enumeration: small instances, then windows of real binades."""
    rng = random.Random(seed)
    count = 0
    for _ in range(4000):
        m = rng.randint(1, 400) if rng.random() < 0.7 else rng.randint(1, 10 ** 7)
        a, b = rng.randrange(m), rng.randrange(m)
        n = rng.randint(1, min(3 * m, 3000))
        vals = [(a * x + b) % m for x in range(n)]
        lo, x_lo, hi, x_hi = mod_linear_extremes(n, m, a, b)
        tables.check(0 <= x_lo < n and 0 <= x_hi < n, f"argument in range: {n} {m} {a} {b}")
        tables.check((lo, hi) == (min(vals), max(vals)), f"extremes of ({a} x + {b}) mod {m}, x < {n}")
        tables.check(vals[x_lo] == lo and vals[x_hi] == hi, f"arguments of ({a} x + {b}) mod {m}, x < {n}")
        bound = rng.randint(0, m)
        tables.check(mod_linear_below(n, m, a, b, bound) == [x for x in range(n) if vals[x] < bound],
                     f"({a} x + {b}) mod {m} below {bound}, x < {n}")
        count += 1
    windows = 0
    for t, fields in ((DOUBLE, list(range(0, 2047, 31)) + [1, 2, 1075, 1076, 2046]),
                      (FLOAT, list(range(0, 255, 7)) + [1, 2, 254])):
        for field in fields:
            q, kinds = end_kinds(t, field)
            for kind, k, h, c_lo, c_hi, d in kinds:
                width = rng.choice([1, 2, 50, 1500])
                for start in {c_lo, max(c_lo, c_hi - width + 1), rng.randint(c_lo, max(c_lo, c_hi - width + 1))}:
                    stop = min(c_hi, start + width - 1)
                    g1 = gaps_by_descent(q, k, start, stop, d)
                    # the ends outside a wide interval, so that the windows hold some
                    cut_bits, error_bits = rng.randint(5, 12), rng.randint(5, 12)
                    low, high = ends_outside(q, k, start, stop, d, cut_bits, error_bits)
                    num, den = ratio(q, k)
                    vs = [(c, (4 * c + d) * num % den) for c in range(start, stop + 1)]
                    tables.check(low == [c for c, v in vs if 0 < v and v << cut_bits < den] and
                                 high == [c for c, v in vs if 0 < v and (den - v) << error_bits <= den],
                                 f"{t.name} field {field} {kind} c {start}..{stop}: the ends outside")
                    g2 = gaps_by_enumeration(q, k, start, stop, d)
                    tables.check(same_gaps(g1, g2), f"{t.name} field {field} {kind} c {start}..{stop}")
                    for gp in (g1,):
                        if gp.above is not None:
                            x = exact_end(q, k, 4 * gp.c_above + d)
                            tables.check(x - math.floor(x) == gp.above, "the least fraction at its c")
                        if gp.below is not None:
                            x = exact_end(q, k, 4 * gp.c_below + d)
                            tables.check(math.ceil(x) - x == gp.below, "the least distance below at its c")
                    windows += 1
    return f"descent checked against enumeration: {count} small instances, {windows} windows of binades"


def enumerate_float_field(field):
    q, kinds = end_kinds(FLOAT, field)
    for kind, k, h, c_lo, c_hi, d in kinds:
        if not same_gaps(gaps_by_descent(q, k, c_lo, c_hi, d), gaps_by_enumeration(q, k, c_lo, c_hi, d)):
            return f"float field {field} {kind}: descent and enumeration differ"
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--verbose", action="store_true", help="the gaps of every field and kind")
    ap.add_argument("--witnesses", type=int, default=4, metavar="N",
                    help="print the N tightest ends per side and type as bit patterns (default 4)")
    ap.add_argument("--enumerate-float", type=int, default=0, metavar="JOBS",
                    help="also enumerate every significand of every float binade (minutes)")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    start = time.time()
    print(self_test(args.seed))
    if args.enumerate_float:
        from multiprocessing import Pool
        with Pool(args.enumerate_float) as pool:
            bad = [r for r in pool.map(enumerate_float_field, range(FLOAT.max_field + 1)) if r]
        for r in bad:
            print(r)
        tables.check(not bad, "descent against enumeration over every float")
        print("descent checked against enumeration over every float binade")
    ok = True
    for t in (DOUBLE, FLOAT):
        _, exact_road, lines, tested = check_type(t, args.witnesses, args.verbose)
        ok &= exact_road
        print("\n".join(lines))
        print("  the ends to test:")
        for bits, what in tested:
            print(f"    0x{bits:0{t.hex_digits}x}  {what}")
    print(f"{time.time() - start:.1f} s")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
