#!/usr/bin/env python3
"""Makes the built-in files of the web site generator.

1. Draws the GIF images of resources/web (the five drop-shadow pieces and the
   album button) from the pixel tables below.
2. Writes src/web/web_resources.inc: every file of resources/web as a byte
   array, by resource name, which src/web/web_assets.cpp compiles in.

Usage: scripts/gen-web-resources.py   (from anywhere; rerun after changing a
file of resources/web or a table here, and commit both).
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WEB = os.path.join(ROOT, "resources", "web")
OUT = os.path.join(ROOT, "src", "web", "web_resources.inc")

# Resource name -> file of resources/web.
RESOURCES = [
    ("NEVRACSS", "nevra.css"),
    ("STATSCSS", "stats.css"),
    ("PPLLISTCSS", "ppllist.css"),
    ("GENDATECSS", "gendate.css"),
    ("NAVBARCSS", "navbar.css"),
    ("DS_B", "ds_b.gif"),
    ("DS_LB", "ds_lb.gif"),
    ("DS_R", "ds_r.gif"),
    ("DS_RB", "ds_rb.gif"),
    ("DS_RT", "ds_rt.gif"),
    ("VIEWALBUM", "viewalbum.gif"),
    ("DEFPERSPAGE", "defperspage.htm"),
    ("DEFSURNINDX", "defsurnindx.htm"),
    ("DEFLETRINDX", "defletrindx.htm"),
    ("DEFPEOPLELST", "defpeoplelst.htm"),
    ("DEFEVIDINDX", "defevidindx.htm"),
    ("DEFNOTEPAGE", "defnotepage.htm"),
    ("DEFSRCEPAGE", "defsrcepage.htm"),
    ("DEFALBMINDX", "defalbmindx.htm"),
    ("DEFPERSALBUM", "defpersalbum.htm"),
    ("DEFFAMALBUM", "deffamalbum.htm"),
    ("DEFSTATSPAGE", "defstatspage.htm"),
]

# The shadow pieces: rows top first, pixels as RRGGBB.
W, L, M, D, K = "FFFFFF", "CCCCCC", "999999", "666666", "000000"
SHADOWS = {
    "ds_b.gif": [[K], [D], [M], [L]],
    "ds_r.gif": [[K, D, M, L]],
    "ds_rt.gif": [[W] * 4] * 4 + [[L, L, L, W], [M, M, L, L], [D, M, M, L], [D, D, M, L]],
    "ds_rb.gif": [[D, D, M, L], [D, M, M, L], [M, M, L, L], [L, L, L, W]],
    "ds_lb.gif": [[W] * 4 + [L, M, D, D], [W] * 4 + [L, M, M, D], [W] * 4 + [L, L, M, M],
                  [W] * 5 + [L, L, L]],
}
SHADOW_PALETTE = [K, D, M, L, W, K, K, K]


def lzw_uncompressed(indices, min_code_size):
    """LZW data that only ever sends literal codes, with a clear code often
    enough that the code width never grows: any decoder reads it."""
    clear = 1 << min_code_size
    width = min_code_size + 1
    # Literals after a clear add entries from clear + 2 on; stay below the
    # point where the width would grow.
    run = (1 << width) - clear - 3
    codes = []
    for start in range(0, len(indices), run):
        codes.append(clear)
        codes.extend(indices[start:start + run])
    codes.append(clear + 1)
    out, acc, bits = bytearray(), 0, 0
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif87a(width, height, palette, indices):
    size_bits = max(1, (len(palette) - 1).bit_length())
    palette = palette + ["000000"] * ((1 << size_bits) - len(palette))
    data = bytearray(b"GIF87a")
    data += width.to_bytes(2, "little") + height.to_bytes(2, "little")
    data += bytes([0x80 | ((size_bits - 1) << 4) | (size_bits - 1), 0, 0])
    for colour in palette:
        data += bytes.fromhex(colour)
    data += b"," + bytes(4) + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\0"
    min_code_size = max(2, size_bits)
    data.append(min_code_size)
    stream = lzw_uncompressed(indices, min_code_size)
    for start in range(0, len(stream), 255):
        block = stream[start:start + 255]
        data.append(len(block))
        data += block
    data += b"\0;"
    return bytes(data)


def shadow(rows):
    indices = [SHADOW_PALETTE.index(p) for row in rows for p in row]
    return gif87a(len(rows[0]), len(rows), SHADOW_PALETTE, indices)


def album_button():
    """182 by 73, 16 grey levels: a raised button holding three pictures."""
    w, h = 182, 73
    grid = [[0] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            grid[y][x] = 12 - (y * 3) // h  # a soft vertical shade
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if edge < 2:
                grid[y][x] = 15 if (x < 2 or y < 2) and x < w - 2 and y < h - 2 else 5
    # Three overlapping frames, like prints laid on a table.
    for i, (left, top) in enumerate([(52, 14), (72, 22), (92, 14)]):
        for y in range(top, top + 38):
            for x in range(left, left + 38):
                border = x in (left, left + 37) or y in (top, top + 37)
                grid[y][x] = 3 if border else 14 - i * 2
        for y in range(top + 8, top + 30):
            for x in range(left + 8, left + 30):
                grid[y][x] = 7 + ((x + y) // 6) % 3
    palette = ["%02X%02X%02X" % (v * 17, v * 17, v * 17) for v in range(16)]
    return gif87a(w, h, palette, [v for row in grid for v in row])


def main():
    for name, rows in SHADOWS.items():
        with open(os.path.join(WEB, name), "wb") as f:
            f.write(shadow(rows))
    with open(os.path.join(WEB, "viewalbum.gif"), "wb") as f:
        f.write(album_button())

    lines = [
        "// The built-in files of the web site generator, from resources/web.",
        "// Generated by scripts/gen-web-resources.py; do not edit by hand.",
    ]
    for resource, file_name in RESOURCES:
        with open(os.path.join(WEB, file_name), "rb") as f:
            data = f.read()
        lines.append(f"constexpr unsigned char {resource}_DATA[] = {{  // {file_name}")
        for start in range(0, len(data), 16):
            lines.append("    " + ", ".join(f"0x{b:02X}" for b in data[start:start + 16]) + ",")
        lines.append("};")
    lines.append("constexpr WebResource WebResources[] = {")
    for resource, _ in RESOURCES:
        lines.append(f"    {{\"{resource}\", {resource}_DATA, sizeof({resource}_DATA)}},")
    lines.append("};")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
