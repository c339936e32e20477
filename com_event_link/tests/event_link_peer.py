"""A peer of the event link's running object table, written with Python's standard library:
it connects to a listener's socket, asks its service, port and state, fires events and sends
a broken frame, printing one line per answer. With "once" after the socket's path it fires one
event, prints the answer and whether the connection stays open."""

import socket
import struct
import sys


def text(value):
    data = value.encode("utf-16-le")
    return struct.pack("<i", len(data)) + data


def read_exact(conn, size):
    data = b""
    while len(data) < size:
        chunk = conn.recv(size - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def read_int(conn):
    data = read_exact(conn, 4)
    return None if data is None else struct.unpack("<i", data)[0]


def read_text(conn):
    length = read_int(conn)
    return read_exact(conn, length).decode("utf-16-le")


def main(path):
    conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    conn.settimeout(20)
    conn.connect(path)
    for op in (1, 2):
        conn.sendall(struct.pack("<i", op))
        print(read_int(conn), read_text(conn))
    conn.sendall(struct.pack("<i", 3))
    print(read_int(conn), read_int(conn))
    conn.sendall(struct.pack("<i", 6) + text("Ping") + text("from python"))
    print(read_int(conn))
    conn.sendall(struct.pack("<i", 6) + text("1abc") + text("x"))
    print(read_int(conn))
    # Frames beyond the limits end the connection: a text of 4097 units, a negative length.
    for frame in (text("Ping") + text("x" * 4097), struct.pack("<i", -1)):
        conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        conn.settimeout(20)
        conn.connect(path)
        try:
            conn.sendall(struct.pack("<i", 6) + frame)
            print("closed" if read_int(conn) is None else "open")
        except (BrokenPipeError, ConnectionResetError):
            print("closed")


def once(path):
    conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    conn.settimeout(20)
    conn.connect(path)
    conn.sendall(struct.pack("<i", 6) + text("StopOnly") + text(""))
    print(read_int(conn))
    try:
        conn.sendall(struct.pack("<i", 3))
        print("closed" if read_int(conn) is None else "open")
    except (BrokenPipeError, ConnectionResetError):
        print("closed")


if len(sys.argv) > 2 and sys.argv[2] == "once":
    once(sys.argv[1])
else:
    main(sys.argv[1])
