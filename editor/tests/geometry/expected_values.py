#!/usr/bin/env python3
"""Works out expected numbers for the ink tests without the C++ code.

Run once by hand (python3 expected_values.py); the printed values are pasted
into the tests. Half precision comes from Python's own struct 'e' format, an
implementation independent of ours.
"""
import base64
import struct


def seeded_sequence(seed, count):
    def i32(v):
        v &= 0xFFFFFFFF
        return v - (1 << 32) if v & 0x80000000 else v

    state = [0, 0, 0, 0]  # t, n, r, i

    def step():
        t, n, r, i = state
        e = i32(t ^ (t << 11))
        new_i = i32(i ^ (((i & 0xFFFFFFFF) >> 19) ^ e ^ ((e & 0xFFFFFFFF) >> 8)))
        state[0], state[1], state[2], state[3] = n, r, i, new_i
        return new_i / 2**32 * 2

    units = list(seed.encode('utf-16-le'))
    units = [units[k] | (units[k + 1] << 8) for k in range(0, len(units), 2)]
    for k in range(len(units) + 64):
        state[0] ^= units[k] if k < len(units) else 0
        step()
    return [step() for _ in range(count)]


def encode(points):
    out = struct.pack('<fff', *points[0])
    for prev, cur in zip(points, points[1:]):
        out += struct.pack('<eee', *(c - p for c, p in zip(cur, prev)))
    return base64.b64encode(out).decode()


def half(v):
    return struct.unpack('<e', struct.pack('<e', v))[0]


def simulated_radii(distances, size, thinning):
    """Radii of samples `distances` apart, simulated pressure, linear easing."""
    running_lengths, total = [], 0.0
    for d in distances:
        total += d
        running_lengths.append(total)
    P = 0.5
    for d, rl in zip(distances, running_lengths):
        if rl > 5 * size:
            break
        s = min(1, d / size)
        q = min(1, 1 - s)
        v = min(1, P + (q - P) * s * 0.275)
        P = P + (v - P) * 0.5
    radii = []
    for d in distances:
        s = min(1, d / size)
        q = min(1, 1 - s)
        v = min(1, P + (q - P) * s * 0.275)
        radii.append(size * (0.5 - thinning * (0.5 - v)))
        P = v
    return radii


if __name__ == '__main__':
    for seed in ['shape:abc', '', 'é']:
        print(repr(seed), ['%.17g' % v for v in seeded_sequence(seed, 3)])
    pts = [(1.5, -2.25, 0.5), (1.8, -2.25, 0.5), (2.1, -2.0, 0.75), (2.4, 100.0, 0.25)]
    print('encoded', encode(pts))
    print('half(0.3)', '%.17g' % half(0.3), 'half(102.25)', '%.17g' % half(102.25))
    print('radii', ['%.17g' % r for r in simulated_radii([0, 10, 10, 10, 10], 10, 0.5)])
