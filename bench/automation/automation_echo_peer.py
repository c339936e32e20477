"""The automation host's side of the pipes, written with Python's standard library: it answers
every "#INVOKE" with the request's first value as an INT32 and an empty by-reference block, and
"#QUIT" with a status, as the benchmark's peer of vantor4."""

import os
import socket
import struct
import sys
import tempfile


def connect(name):
    conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    conn.connect(os.path.join(tempfile.gettempdir(), name))
    return conn


def read_exact(conn, size):
    data = bytearray()
    while len(data) < size:
        chunk = conn.recv(size - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return bytes(data)


def read_int(conn):
    return struct.unpack("<i", read_exact(conn, 4))[0]


def read_text(conn):
    return read_exact(conn, read_int(conn)).decode("utf-16-le")


def main(queue):
    requests = connect(queue + " Write")
    replies = connect(queue + " Read")
    while True:
        command = read_text(requests)
        if command == "#QUIT":
            replies.sendall(struct.pack("<i", 0) + struct.pack("<i", 0))
            return
        read_int(requests)
        read_text(requests)
        count = read_int(requests)
        value = 0
        for _ in range(count):
            read_int(requests)
            value = read_int(requests)
        replies.sendall(struct.pack("<iiii", 4096, 0, value, 0))


try:
    main(sys.argv[1][len("/queueName:"):])
except EOFError:
    pass
