#!/usr/bin/env python3
"""Writes src/exchange/gedcom_ansel_compose.inc: the canonical compositions of
a base character and one of the combining marks that ANSEL can carry, as
{base, mark, composed} rows sorted by base and mark.

Usage: scripts/gen-ansel-compose.py > src/exchange/gedcom_ansel_compose.inc
The rows come from Python's Unicode database; the header names its version.
"""
import unicodedata

# The combining marks of ANSEL's combining block that have a Unicode
# combining character of their own.
MARKS = [0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x0309, 0x030A,
         0x030B, 0x030C, 0x0313, 0x0323, 0x0324, 0x0325, 0x0326, 0x0327, 0x0328, 0x032E]


def rows():
    # Bases up to the end of Greek Extended: the letters that carry such
    # marks. (The letterlike symbols after it, such as the Ohm sign, compose
    # only through the letters they stand for.)
    for base in range(0x20, 0x2000):
        for mark in MARKS:
            composed = unicodedata.normalize("NFC", chr(base) + chr(mark))
            if len(composed) == 1:
                yield base, mark, ord(composed)


def main():
    print(f"// Generated from the Unicode {unicodedata.unidata_version.rsplit('.', 1)[0]} canonical compositions of a base character")
    print("// and one of the combining marks that ANSEL can carry: {base, mark, composed}.")
    print("// Regenerate with scripts/gen-ansel-compose.py; do not edit by hand.")
    cells = [f"{{0x{b:04X}, 0x{m:04X}, 0x{c:04X}}}," for b, m, c in rows()]
    for i in range(0, len(cells), 4):
        print(" ".join(cells[i:i + 4]))


if __name__ == "__main__":
    main()
