#!/usr/bin/python3
"""Reads the designer's copy buffer from stdin with the struct module and prints its fields.

The buffer is a big-endian QDataStream: QRect (left, top, right, bottom as int32), an int32
record count, the records (name, class name, QRect, property text, int32 child count, the
children), then the XML fragment as a QString. A QString is a uint32 byte length (all ones for
a null string) followed by UTF-16BE code units.
"""
import struct
import sys
import xml.dom.minidom

data = sys.stdin.buffer.read()
at = 0


def take(fmt):
    global at
    values = struct.unpack_from(fmt, data, at)
    at += struct.calcsize(fmt)
    return values


def text():
    global at
    (length,) = take(">I")
    if length == 0xFFFFFFFF:
        return ""
    value = data[at:at + length].decode("utf-16-be")
    at += length
    return value


def record(depth):
    name = text()
    cls = text()
    left, top, right, bottom = take(">4i")
    properties = text()
    (children,) = take(">i")
    print("  " * depth + f"record {name} {cls} {left} {top} {right} {bottom} children {children}")
    print("  " * depth + "properties " + properties.replace("\n", "\\n"))
    for _ in range(children):
        record(depth + 1)


left, top, right, bottom = take(">4i")
print(f"rect {left} {top} {right} {bottom}")
(count,) = take(">i")
print(f"count {count}")
for _ in range(count):
    record(0)
root = xml.dom.minidom.parseString(text()).documentElement
elements = [n for n in root.childNodes if n.nodeType == n.ELEMENT_NODE]
print(f"root {root.tagName} children {len(elements)}")
print(f"left {len(data) - at}")
