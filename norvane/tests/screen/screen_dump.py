"""Writes what the X display shows into an X window dump (xwd format): one GetImage of the
whole root window, which returns the screen's pixels as they are.
  screen_dump.py OUT_FILE

Not `xwd -root`: once a window's visual differs from the root's (Qt picks an OpenGL-capable
one), xwd assembles the picture from each window's own image, and where a popup lies over a
window it may take the window's hidden part, which the server leaves black, over the popup.
"""
import ctypes
import struct
import sys


class XImage(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + \
               [("data", ctypes.POINTER(ctypes.c_char))] + \
               [(name, ctypes.c_int) for name in ("byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad",
                                                   "depth", "bytes_per_line", "bits_per_pixel")] + \
               [(name, ctypes.c_ulong) for name in ("red_mask", "green_mask", "blue_mask")]


Z_PIXMAP = 2
TRUE_COLOR = 4
ALL_PLANES = 0xFFFFFFFF


def main():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("no X display")
    width, height = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
    found = x11.XGetImage(display, x11.XDefaultRootWindow(display), 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not found:
        raise SystemExit("the screen could not be read")
    image = found.contents
    name = b"screen\0"
    header = struct.pack(">25I", 100 + len(name), 7, Z_PIXMAP, image.depth, image.width, image.height,
                         image.xoffset, image.byte_order, image.bitmap_unit, image.bitmap_bit_order,
                         image.bitmap_pad, image.bits_per_pixel, image.bytes_per_line, TRUE_COLOR,
                         image.red_mask, image.green_mask, image.blue_mask, 8, 256, 0,
                         image.width, image.height, 0, 0, 0)
    with open(sys.argv[1], "wb") as out:
        out.write(header + name + ctypes.string_at(image.data, image.bytes_per_line * image.height))


if __name__ == "__main__":
    main()
