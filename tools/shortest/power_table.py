#!/usr/bin/env python3
"""Writes data/ShortestDoubleTable.inc: for every decimal exponent k from -324 to 292, the
126-bit g with (g - 1) 2^r <= 10^-k < g 2^r, 2^125 <= g - 1 < 2^126, split into its high and
low 63 bits. Run from the project folder: python3 tools/shortest/power_table.py"""


def floor_log2_pow10(e):
    # floor(e log2(10)), in the integer arithmetic the C++ code uses
    return (e * 913124641741) >> 38


rows = []
for k in range(-324, 293):
    e = -k
    exact = (10**e).bit_length() - 1 if e >= 0 else -((10**-e - 1).bit_length())
    assert floor_log2_pow10(e) == exact, k
    r = exact - 125
    num, den = (10**e, 1) if e >= 0 else (1, 10**-e)
    if r >= 0:
        den <<= r
    else:
        num <<= -r
    beta = num // den
    assert 2**125 <= beta < 2**126, k
    g = beta + 1
    rows.append("    {0x%016X, 0x%016X}, // %d" % (g >> 63, g & (2**63 - 1), k))

with open("data/ShortestDoubleTable.inc", "w") as out:
    out.write("// Written by tools/shortest/power_table.py; do not edit.\n")
    out.write("\n".join(rows) + "\n")
