"""Reads an X window dump (xwd, 24 or 32 bits a pixel) with Pillow and answers questions
about its pixels, one line each:
  box R G B        the bounding box "x0 y0 x1 y1" of the pixels of that colour, or "none"
  near R G B D     the same for the pixels within D of that colour in each channel (drawn text,
                   whose edges are blended)
  pixel X Y        the colour "R G B" at that point
  count R G B      how many pixels have that colour
  column X Y0 Y1   the colours "R G B" from (X, Y0) down to (X, Y1), comma-separated
  dark X0 Y0 X1 Y1 how many pixels of that box (inclusive) have every channel below 100
  below R G B Y D [X0 X1 Y1]  the box of the pixels within D of that colour from row Y down
                   (within the columns X0 to X1 and down to row Y1 when given)
  frames R G B X0 Y0 X1 Y1  the rectangles outlined whole by one-pixel lines of that colour within
                   the box, "x0 y0 x1 y1" each, ";"-separated, top to bottom; or "none" (a
                   frame cut off by the box's edge has no line there, and is none)
  edge X0 Y0 X1 Y1 the first column of the strip that ends at X1 whose pixels from Y0 to Y1 are
                   mostly not white (a scroll bar at the box's right), or "none"
  digest X0 Y0 X1 Y1  a digest of the box's pixels (inclusive): equal for boxes that show the same
"""
import hashlib
import re
import struct
import sys

from PIL import Image, ImageChops


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    start = header_size + 12 * ncolors
    modes = {(24, 0): "BGR", (24, 1): "RGB", (32, 0): "BGRX", (32, 1): "XRGB"}
    mode = modes.get((bits_per_pixel, byte_order))
    if mode is None:
        raise SystemExit("unsupported dump: %d bits a pixel" % bits_per_pixel)
    return Image.frombuffer("RGB", (width, height), data[start:start + bytes_per_line * height], "raw", mode,
                            bytes_per_line, 1)


def lines(mask, least):
    """The runs of at least `least` set pixels on each row of the mask: (row, first, last)."""
    width = mask.size[0]
    data = mask.tobytes()
    found = []
    run = re.compile(b"\xff{%d,}" % least)
    for row in range(mask.size[1]):
        for match in run.finditer(data, row * width, (row + 1) * width):
            found.append((row, match.start() - row * width, match.end() - 1 - row * width))
    return found


def frames(image, colour, box, slack=3):
    """The rectangles that lines of the colour outline whole within the box, in its coordinates."""
    x0, y0, x1, y1 = box
    part = image.crop((x0, y0, x1 + 1, y1 + 1))
    same = ImageChops.difference(part, Image.new("RGB", part.size, colour)).convert("L")
    mask = same.point(lambda v: 255 if v == 0 else 0)
    rows = lines(mask, 12)
    columns = lines(mask.transpose(Image.Transpose.TRANSPOSE), 8)

    def upright(x, top, bottom):
        return any(abs(c - x) <= slack and a <= top + slack and b >= bottom - slack for c, a, b in columns)

    found = []
    for top, left, right in rows:
        for bottom, left2, right2 in rows:
            if bottom - top < 8 or abs(left2 - left) > slack or abs(right2 - right) > slack:
                continue
            if upright(left, top, bottom) and upright(right, top, bottom):
                frame = (left + x0, top + y0, right + x0, bottom + y0)
                if frame not in found:
                    found.append(frame)
                break
    return found


def edge(pixels, box):
    x0, y0, x1, y1 = box
    first = None
    for x in range(x1, x0 - 1, -1):
        coloured = sum(1 for y in range(y0, y1 + 1) if pixels[x, y] != (255, 255, 255))
        if coloured * 5 < (y1 - y0 + 1) * 4:
            break
        first = x
    return first


def main():
    image = load(sys.argv[1])
    pixels = image.load()
    width, height = image.size
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "box":
            colour = tuple(int(v) for v in words[1:4])
            xs, ys = [], []
            for y in range(height):
                for x in range(width):
                    if pixels[x, y] == colour:
                        xs.append(x)
                        ys.append(y)
            print("none" if not xs else "%d %d %d %d" % (min(xs), min(ys), max(xs), max(ys)))
        elif words[0] == "below":
            # The box of the pixels near a colour at or below a row: "below R G B Y REACH",
            # optionally only within the columns X0 to X1 and down to the row Y1.
            colour = tuple(int(v) for v in words[1:4])
            top, reach = int(words[4]), int(words[5])
            left, right, bottom = (int(v) for v in words[6:9]) if len(words) >= 9 else (0, width - 1, height - 1)
            xs, ys = [], []
            for y in range(top, min(bottom + 1, height)):
                for x in range(left, min(right + 1, width)):
                    if all(abs(a - b) <= reach for a, b in zip(pixels[x, y], colour)):
                        xs.append(x)
                        ys.append(y)
            print("none" if not xs else "%d %d %d %d" % (min(xs), min(ys), max(xs), max(ys)))
        elif words[0] == "near":
            colour = tuple(int(v) for v in words[1:4])
            reach = int(words[4])
            xs, ys = [], []
            for y in range(height):
                for x in range(width):
                    if all(abs(a - b) <= reach for a, b in zip(pixels[x, y], colour)):
                        xs.append(x)
                        ys.append(y)
            print("none" if not xs else "%d %d %d %d" % (min(xs), min(ys), max(xs), max(ys)))
        elif words[0] == "pixel":
            print("%d %d %d" % pixels[int(words[1]), int(words[2])])
        elif words[0] == "count":
            colour = tuple(int(v) for v in words[1:4])
            print(sum(1 for c in image.getdata() if c == colour))
        elif words[0] == "column":
            x, y0, y1 = (int(v) for v in words[1:4])
            print(",".join("%d %d %d" % pixels[x, y] for y in range(y0, y1 + 1)))
        elif words[0] == "frames":
            colour = tuple(int(v) for v in words[1:4])
            found = frames(image, colour, tuple(int(v) for v in words[4:8]))
            print(";".join("%d %d %d %d" % f for f in found) if found else "none")
        elif words[0] == "edge":
            first = edge(pixels, tuple(int(v) for v in words[1:5]))
            print("none" if first is None else first)
        elif words[0] == "digest":
            x0, y0, x1, y1 = (int(v) for v in words[1:5])
            print(hashlib.sha1(image.crop((x0, y0, x1 + 1, y1 + 1)).tobytes()).hexdigest())
        elif words[0] == "dark":
            x0, y0, x1, y1 = (int(v) for v in words[1:5])
            print(sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if max(pixels[x, y]) < 100))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
