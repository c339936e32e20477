#!/usr/bin/python3
"""Writes a print stream for the decoder's tests to standard output.

Chunks are 24-byte little-endian headers (reserved1, originalSize, storedSize, reserved2,
chunkType, compression) followed by the stored payload; the end chunk is 24 zero bytes.
Usage: make_stream.py CASE
"""
import random
import struct
import sys
import zlib

PNG = b"\x89PNG\r\n\x1a\nfake-png-"
JPG = b"\xff\xd8\xff\xe0fake-jpeg"


def chunk(kind, payload, compression=0, reserved1=0, original=None, stored=None):
    body = zlib.compress(payload) if compression == 1 else payload
    size = len(payload) if original is None else original
    stored_size = len(body) if stored is None else stored
    return struct.pack("<IiIIII", reserved1, size, stored_size, 0, kind, compression) + body


def info(version="3.0", datatype="svg", title="Report", encoding="utf-8"):
    text = ("[printstream]\r\nversion=%s\r\ntitle=%s\r\ndatatype=%s\r\nkey=K-1\r\n\r\n"
            "[paper]\r\nsize=9\r\nwidth=2100\r\nheight=2970\r\norientation=1\r\n\r\n"
            "[origin]\r\nx=1.5\r\ny=-2\r\n") % (version, title, datatype)
    data = text.encode(encoding)
    # A writer's paper information: reserved1 1, both sizes the text's length, type 1.
    return struct.pack("<IiIIII", 1, len(data), len(data), 0, 1, 0) + data


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="210mm" height="297mm">%s</svg>' % body).encode()


END = b"\0" * 24


def images_across_pages():
    page1 = svg('<image xlink:href="00000001.png"/><image xlink:href="00000002.jpg"/>')
    page2 = svg('<image xlink:href="00000003.png"/><text x="1" y="2">two</text>')
    return (info() + chunk(7, PNG + b"1") + chunk(5, JPG) + chunk(4, page1)
            + chunk(0, b"skipped") + chunk(7, PNG + b"3", compression=1) + chunk(4, page2)
            + chunk(2, b"EMF bytes") + END + b"trailing bytes are never read")


def real_png(side, seed):
    """An RGB picture of noise, side x side pixels, stored uncompressed: about 3 * side^2 bytes."""
    noise = random.Random(seed).randbytes(side * side * 3)
    rows = b"".join(b"\0" + noise[y * side * 3:(y + 1) * side * 3] for y in range(side))

    def part(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + part(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + part(b"IDAT", zlib.compress(rows, 0)) + part(b"IEND", b""))


def print_run(pages=200):
    """The benchmark's run: A4 pages of 3,000 characters (50 lines of 60, two spans each) and a
    100 KB PNG each."""
    out = info()
    for n in range(1, pages + 1):
        lines = []
        for i in range(50):
            text = ("page %d line %d " % (n, i)).ljust(60, "x")
            lines.append('<text x="20" y="%d" font-family="DejaVu Sans" font-size="8pt"><tspan>%s</tspan>'
                         '<tspan font-weight="bold">%s</tspan></text>' % (300 + 16 * i, text[:30], text[30:]))
        body = ('<image x="400" y="40" width="180" height="180" xlink:href="%08d.png"/>' % n) + "".join(lines)
        out += chunk(7, real_png(184, n)) + chunk(4, svg(body))
    return out + END


def zeros_chunk(kind, size):
    """A chunk whose payload is size zero bytes, stored as a zlib stream made piece by piece."""
    squeeze = zlib.compressobj()
    piece = b"\0" * (1 << 20)
    body = b"".join(squeeze.compress(piece) for _ in range(size >> 20)) + squeeze.flush()
    return struct.pack("<IiIIII", 0, size, len(body), 0, kind, 1) + body


def nested_page(depth):
    return svg("<g>" * depth + "</g>" * depth)


CASES = {
    "print_run": print_run,
    "pages": images_across_pages,
    "shift_jis": lambda: info(version="2.0", title="\u8acb\u6c42\u66f8", encoding="shift_jis")
    + chunk(4, svg("")) + END,
    # Valid UTF-8 is still read as Shift-JIS below version 3: the bytes of "\u00e9" differ.
    "utf8_below_3": lambda: info(version="2.0", title="\u00e9") + chunk(4, svg("")) + END,
    "upper_case_type": lambda: info(datatype="SVG") + chunk(4, svg("")) + END,
    "type_8": lambda: info() + chunk(4, svg("")) + chunk(8, b"x") + chunk(4, svg("")) + END,
    "negative_size": lambda: info() + chunk(4, svg(""), original=-5) + END,
    "huge_size": lambda: info() + struct.pack("<IiIIII", 0, 16, 0x7FFFFFFF, 0, 4, 0),
    "short_inflate": lambda: info() + chunk(4, svg(""), compression=1, original=len(svg("")) + 10) + END,
    "bad_zlib": lambda: info() + struct.pack("<IiIIII", 0, 40, 5, 0, 4, 1) + b"nope!" + END,
    "unknown_compression": lambda: info() + chunk(7, PNG, compression=7) + chunk(4, svg("")) + END,
    "no_end": lambda: info() + chunk(4, svg("")),
    # Pages nested as deep as allowed and one level deeper (the svg element is the first level).
    "deepest": lambda: info() + chunk(4, nested_page(255)) + END,
    "too_deep": lambda: info() + chunk(4, svg("")) + chunk(4, nested_page(10000)) + chunk(4, svg("")) + END,
    # Bytes that are no print stream: a server's HTML page in its place, a short one, plain text.
    "html_page": lambda: b"<!DOCTYPE html>\n<html><head><title>Sign in</title></head><body>Sign in</body></html>\n",
    "short_html": lambda: b"<html></html>",
    "plain_text": lambda: b"This folder holds no print stream, only this note.\n",
    # Three images of 200 MiB each from about 600 KB: the third passes the stream's limit.
    "inflates_too_far": lambda: info() + b"".join(zeros_chunk(7, 200 << 20) for _ in range(3)) + chunk(4, svg("")) + END,
}

if __name__ == "__main__":
    sys.stdout.buffer.write(CASES[sys.argv[1]]())
