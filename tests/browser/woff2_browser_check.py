#!/usr/bin/env python3
"""Draws a font's .woff2 in headless Chromium through @font-face and compares it with
bmf-tool render, pixel for pixel.

    woff2_browser_check.py BMF_TOOL [FONT.bmf ...] [--text TEXT] [--chromium PATH]

Each font (default: a sample of one colour and one of three, written here) is converted to
.woff2 by bmf-tool, which prints the size P it draws crisp at; the page draws TEXT with it
at P px and at 3P px in white on black, and each screenshot, cut to its ink, must equal
`bmf-tool render --scale 1` and `--scale 3` cut the same way (a font of one colour is drawn
in the colour of its palette entry 1, as render draws it). Exits 0 when all are equal, 1 on
a difference (saying where), 77 when Chromium is missing or this bmf-tool cannot write
.woff2 (a skip for CTest). Every program it starts is bounded by a timeout.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIP = 77
TIMEOUT = 90  # seconds, for each program started


def run(arguments, **kwargs):
    return subprocess.run(arguments, capture_output=True, timeout=TIMEOUT, **kwargs)


# ---- PNG, read as rows of (r, g, b) -------------------------------------------------------


def read_png(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if interlace != 0 or colour not in (2, 3, 6) or (colour != 3 and depth != 8):
        raise ValueError(f"{path}: colour type {colour}, depth {depth}, interlace {interlace} not handled here")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        previous = line
        if colour == 3:
            per_byte = 8 // depth
            indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1) for x in range(width)]
            rows.append([palette[i] for i in indices])
        else:
            rows.append([tuple(line[x * channels : x * channels + 3]) for x in range(width)])
    return rows


def ink(rows, background=(0, 0, 0)):
    """The rows cut to the box of every pixel that is not the background."""
    ys = [y for y, row in enumerate(rows) if any(p != background for p in row)]
    if not ys:
        return []
    xs = [x for row in rows for x, p in enumerate(row) if p != background]
    return [row[min(xs) : max(xs) + 1] for row in rows[ys[0] : ys[-1] + 1]]


def difference(actual, expected):
    """None when equal, else a sentence that says where they first differ."""
    if len(actual) != len(expected) or (actual and len(actual[0]) != len(expected[0])):
        size = lambda rows: f"{len(rows[0]) if rows else 0}x{len(rows)}"
        return f"the ink is {size(actual)}, render's is {size(expected)}"
    wrong = [(x, y) for y, row in enumerate(expected) for x, p in enumerate(row) if actual[y][x] != p]
    if not wrong:
        return None
    x, y = wrong[0]
    return f"{len(wrong)} pixels differ, the first at {x},{y} of the ink: {actual[y][x]} where render has {expected[y][x]}"


# ---- Fonts of our own -------------------------------------------------------------------


def bmf_font(palette, glyphs, info):
    """A BMF file: palette of 6-bit (r, g, b), glyphs as (code, offset x, offset y, advance, rows)
    with '.' for index 0 and digits for the others."""
    out = bytearray(b"\xe1\xe6\xd5\x1a\x11") + bytes([0, 0, 0, 1, 0, len(palette) + 1, 0]) + bytes(4)
    out.append(len(palette))
    for colour in palette:
        out += bytes(colour)
    out.append(len(info))
    out += info.encode("latin-1")
    out += struct.pack("<H", len(glyphs))
    for code, offset_x, offset_y, advance, rows in glyphs:
        out += struct.pack("<BBBbbb", code, len(rows[0]) if rows else 0, len(rows), offset_x, offset_y, advance)
        for row in rows:
            out += bytes(0 if c == "." else int(c) for c in row)
    return bytes(out)


def samples(folder):
    """Two fonts: 'H', 'i' and '!' in one colour, and the same in three."""
    shapes = {
        "H": (0, -5, 5, ["1...1", "1...1", "11111", "1...1", "1...1"]),
        "i": (0, -5, 2, ["1", ".", "1", "1", "1"]),
        "!": (0, -5, 2, ["1", "1", "1", ".", "1"]),
    }
    one = [(ord(c), *shape) for c, shape in shapes.items()]
    three = [(code, ox, oy, adv, [r.replace("1", str(1 + (y % 3))) for y, r in enumerate(rows)]) for code, ox, oy, adv, rows in one]
    fonts = []
    for name, palette, glyphs in (("one-colour", [(63, 48, 0)], one), ("three-colours", [(63, 0, 0), (0, 63, 0), (16, 32, 63)], three)):
        path = os.path.join(folder, name + ".bmf")
        with open(path, "wb") as file:
            file.write(bmf_font(palette, glyphs, "Hi! sample"))
        fonts.append(path)
    return fonts


# ---- The browser ------------------------------------------------------------------------


def screenshot(chromium, page, out, width, height, profile):
    arguments = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--force-device-scale-factor=1",
                 "--disable-font-subpixel-positioning", "--disable-lcd-text", f"--user-data-dir={profile}",
                 f"--window-size={width},{height}", "--virtual-time-budget=5000", f"--screenshot={out}",
                 "file://" + page]
    if os.geteuid() == 0:
        arguments.insert(1, "--no-sandbox")
    done = run(arguments)
    if done.returncode != 0 or not os.path.exists(out):
        raise RuntimeError(f"chromium failed ({done.returncode}): {done.stderr.decode(errors='replace')[-2000:]}")


def check_font(tool, chromium, font, text, work):
    stem = os.path.splitext(os.path.basename(font))[0]
    woff2 = os.path.join(work, stem + ".woff2")
    converted = run([tool, "convert", font, woff2])
    if converted.returncode != 0:
        return SKIP, f"{stem}: bmf-tool cannot write .woff2 here: {converted.stderr.decode(errors='replace').strip()}"
    printed = converted.stdout.decode()
    if "draws crisp at " not in printed:
        return 1, f"{stem}: convert printed no size: {printed!r}"
    size = int(printed.split("draws crisp at ", 1)[1].split(" ", 1)[0])
    problems = []
    for scale in (1, 3):
        expected_png = os.path.join(work, f"{stem}-render-{scale}.png")
        rendered = run([tool, "render", font, "--text", text, "--scale", str(scale), "-o", expected_png])
        if rendered.returncode != 0:
            return 1, f"{stem}: render failed: {rendered.stderr.decode(errors='replace')}"
        expected = ink(read_png(expected_png))
        colours = {p for row in expected for p in row if p != (0, 0, 0)}
        # A font without colour layers takes the page's text colour: render's one colour.
        colour = "#%02x%02x%02x" % next(iter(colours)) if len(colours) == 1 else "white"
        # Room all round for what the font's ascent and descent put above and below the line.
        pad = 2 * size * scale
        page = os.path.join(work, f"{stem}-{scale}.html")
        with open(page, "w", encoding="utf-8") as file:
            file.write(f"""<!DOCTYPE html><html><head><meta charset="utf-8"><style>
@font-face {{ font-family: "Checked"; src: url("{os.path.basename(woff2)}") format("woff2"); font-display: block; }}
html, body {{ margin: 0; background: #000; }}
p {{ margin: 0; padding: {pad}px; font: {size * scale}px "Checked"; color: {colour}; white-space: pre;
    -webkit-font-smoothing: none; font-kerning: none; }}
</style></head><body><p>{text.replace("&", "&amp;").replace("<", "&lt;")}</p></body></html>""")
        shot = os.path.join(work, f"{stem}-browser-{scale}.png")
        # The window is larger than the page needs: headless Chromium's viewport is smaller
        # than its window by what the window's frame would take.
        width = 400 + 2 * pad + len(text) * size * scale * 2
        height = 400 + 2 * pad + size * scale * 4
        screenshot(chromium, page, shot, width, height, os.path.join(work, f"profile-{stem}-{scale}"))
        problem = difference(ink(read_png(shot)), expected)
        label = f"{stem} at {size * scale} px against render --scale {scale}"
        problems.append(f"{label}: {problem}" if problem else f"{label}: the same pixels")
        if problem:
            return 1, "\n".join(problems)
    return 0, "\n".join(problems)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tool", help="the bmf-tool to use")
    parser.add_argument("fonts", nargs="*", help="BMF fonts (default: two samples written here)")
    parser.add_argument("--text", default="Hi!")
    parser.add_argument("--chromium", default=shutil.which("chromium") or shutil.which("chromium-browser"))
    parser.add_argument("--keep", action="store_true", help="keep the folder of pages and pictures, and say where")
    arguments = parser.parse_args()
    if not arguments.chromium:
        print("SKIP: chromium is not installed, so the .woff2 cannot be drawn in a browser")
        return SKIP
    work = tempfile.mkdtemp(prefix="woff2-browser-")
    try:
        status = 0
        for font in arguments.fonts or samples(work):
            result, report = check_font(arguments.tool, arguments.chromium, font, arguments.text, work)
            print(("SKIP: " if result == SKIP else "") + report)
            if result == SKIP:
                return SKIP
            status = status or result
        return status
    except (subprocess.TimeoutExpired, RuntimeError, ValueError) as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        if arguments.keep:
            print(f"pages and pictures kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
