"""A SOCKS5 proxy (RFC 1928, no credentials) or an HTTP proxy's CONNECT tunnel on 127.0.0.1 that
opens every way to the port it names on this machine, whatever the host, and misbehaves on the
way as it is told. The exchange's tests (lib/jexrt/tests/http_proxy_bytes_test.cpp) and
bench/run_http_peers start it.

    hostile_proxy.py [--tls CERT KEY] KIND BEHAVIOUR [REPLY [CREDENTIALS]]

KIND is "socks5", "socks4" (SOCKS4, and SOCKS4a's names) or "connect"; an HTTP proxy forwards a
request that is no CONNECT (its target a whole URL) to the port that URL names, as its own. With
--tls, every connection to the proxy is TLS, with the certificate and key of those files. A SOCKS5 proxy answers CONNECT with the code REPLY when it is not
0. Given CREDENTIALS ("user:password"), a SOCKS5 proxy asks for them as its user name and
password, an HTTP proxy answers a CONNECT without them (Basic) by 407 and closes; given
"digest:user:password", an HTTP proxy asks for them by Digest (RFC 7616, MD5, qop auth) with a
new nonce each time, every one of them good on any connection, and refuses an answer whose count
(nc) it was given before for that nonce, as the RFC lets it, printing "NC count" for each answer it
takes. CREDENTIALS "@FILE" are those that FILE holds as each connection comes, as the test
changes them. BEHAVIOUR:
    relay     a proxy that does its job
    one       its reply and an answer of its own (ANSWER) in one write, then it relays
    split     its reply but the last byte, then that byte and the answer, then it relays
    after     its reply; once the client sent its first bytes, the answer; then it relays
    bytes     its reply and the answer a byte at a time, 1 ms apart, then it relays
    greeting  (socks5) its answer to the greeting with the answer behind it
    silent    no answer at all, the connection held open
    half      (socks5) half its reply to CONNECT, then nothing, the connection held open
    first     no answer on its first connection, held open; a proxy that does its job on the others
    close     its reply, then it closes the connection at once
Prints its port, then "CONNECT host port" for each way it was asked for ("FORWARD host port" for a
request it forwards).
"""

import base64
import hashlib
import itertools
import os
import re
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse

SCRIPT = b'print("the proxy\'s own script");\n'
ANSWER = b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(SCRIPT) + SCRIPT


def exact(c, n):
    b = b""
    while len(b) < n:
        got = c.recv(n - len(b))
        if not got:
            raise OSError("closed")
        b += got
    return b


def pipe(a, b):
    try:
        while True:
            d = a.recv(65536)
            if not d:
                break
            b.sendall(d)
    except OSError:
        pass
    for x in (a, b):
        try:
            x.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def hold(c):
    """Holds the connection open until the client closes it."""
    try:
        while c.recv(65536):
            pass
    except OSError:
        pass


def socks5_way(c, behaviour, reply, wanted):
    """Reads the greeting, the credentials when it wants them and the CONNECT request; gives the
    way asked for and the reply, or none when the way is not opened."""
    n = exact(c, 2)[1]
    methods = exact(c, n)
    if behaviour == "silent":
        return None, None
    if behaviour == "greeting":
        c.sendall(b"\x05\x00" + ANSWER)
        return None, None
    if wanted:
        if 2 not in methods:
            c.sendall(b"\x05\xff")
            return None, None
        c.sendall(b"\x05\x02")
        exact(c, 1)
        user = exact(c, exact(c, 1)[0])
        password = exact(c, exact(c, 1)[0])
        good = user + b":" + password == wanted.encode()
        c.sendall(b"\x01" + (b"\x00" if good else b"\x01"))
        if not good:
            return None, None
    else:
        c.sendall(b"\x05\x00")
    atyp = exact(c, 4)[3]
    if atyp == 1:
        host = socket.inet_ntoa(exact(c, 4))
    elif atyp == 4:
        host = socket.inet_ntop(socket.AF_INET6, exact(c, 16))
    else:
        host = exact(c, exact(c, 1)[0]).decode()
    port = struct.unpack(">H", exact(c, 2))[0]
    if reply:
        print("CONNECT %s %d" % (host, port), flush=True)
        c.sendall(bytes([5, reply, 0, 1, 0, 0, 0, 0, 0, 0]))
        return None, None
    return (host, port), b"\x05\x00\x00\x01" + socket.inet_aton("127.0.0.1") + struct.pack(">H", port)


COUNTS = {}  # the counts taken for each nonce given
COUNTS_LOCK = threading.Lock()


def new_nonce():
    nonce = os.urandom(16).hex()
    with COUNTS_LOCK:
        COUNTS[nonce] = set()
    return nonce


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


def digest_taken(given, wanted, method):
    """Whether a Proxy-Authorization value answers the Digest challenge for user:password with a
    count of the nonce not given before."""
    _, user, password = wanted.split(":", 2)
    if not given.lower().startswith(b"digest "):
        return False
    params = {k.lower(): (q if q else v) for k, q, v in
              re.findall(r'(\w+)=(?:"((?:[^"\\]|\\.)*)"|([^,\s]*))', given[7:].decode())}
    nonce = params.get("nonce")
    with COUNTS_LOCK:
        known = nonce in COUNTS
    if params.get("username") != user or not known or params.get("qop") != "auth":
        return False
    ha1 = md5("%s:tunnels:%s" % (user, password))
    ha2 = md5("%s:%s" % (method, params.get("uri", "")))
    expected = md5("%s:%s:%s:%s:auth:%s" % (ha1, nonce, params.get("nc", ""), params.get("cnonce", ""), ha2))
    if params.get("response") != expected:
        return False
    with COUNTS_LOCK:
        if params["nc"] in COUNTS[nonce]:
            return False
        COUNTS[nonce].add(params["nc"])
    print("NC %s" % params["nc"], flush=True)
    return True


def socks4_way(c, behaviour, reply, wanted):
    """A SOCKS4 request (and SOCKS4a's, which names the host): the way and the reply."""
    request = exact(c, 8)
    port = struct.unpack(">H", request[2:4])[0]

    def text():
        b = b""
        while not b.endswith(b"\0"):
            b += exact(c, 1)
        return b[:-1]
    text()  # the user id
    host = text().decode() if request[4:7] == b"\0\0\0" and request[7] != 0 else socket.inet_ntoa(request[4:8])
    if behaviour == "silent":
        return None, None
    return (host, port), b"\x00\x5a" + request[2:8]


def connect_way(c, behaviour, reply, wanted):
    head = b""
    while b"\r\n\r\n" not in head:
        got = c.recv(65536)
        if not got:
            raise OSError("closed")
        head += got
    if behaviour == "silent":
        return None, None
    if wanted.startswith("digest:"):
        lines = head.split(b"\r\n")[1:]
        given = [l.split(b":", 1)[1].strip() for l in lines if l.lower().startswith(b"proxy-authorization:")]
        if not any(digest_taken(g, wanted, "CONNECT") for g in given):
            c.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Digest realm=\"tunnels\", "
                      b"nonce=\"" + new_nonce().encode() + b"\", qop=\"auth\", algorithm=MD5\r\n"
                      b"Content-Length: 0\r\nConnection: close\r\n\r\n")
            return None, None
    elif wanted:
        lines = head.split(b"\r\n")[1:]
        given = [l.split(b":", 1)[1].strip() for l in lines if l.lower().startswith(b"proxy-authorization:")]
        if b"Basic " + base64.b64encode(wanted.encode()) not in given:
            c.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"tunnels\"\r\n"
                      b"Content-Length: 0\r\nConnection: close\r\n\r\n")
            return None, None
    method, target = head.split(b" ")[:2]
    if method != b"CONNECT":
        # The whole URL as the target: the request goes on in the origin's form.
        url = urllib.parse.urlsplit(target.decode())
        rest = head.split(b"\r\n", 1)[1]
        path = (url.path or "/") + ("?" + url.query if url.query else "")
        forwarded = method + b" " + path.encode() + b" " + head.split(b"\r\n", 1)[0].rsplit(b" ", 1)[1] + b"\r\n" + rest
        return (url.hostname, url.port or 80), forwarded
    host, port = target.decode().rsplit(":", 1)
    return (host.strip("[]"), int(port)), b"HTTP/1.1 200 Connection established\r\n\r\n"


def serve(c, kind, behaviour, code, wanted, tls):
    try:
        if tls:
            c = tls.wrap_socket(c, server_side=True)
        ways = {"socks5": socks5_way, "socks4": socks4_way, "connect": connect_way}
        way, reply = ways[kind](c, behaviour, code, wanted)
        if way is None:
            if behaviour != "relay":
                hold(c)
            return
        forwarded = kind == "connect" and not reply.startswith(b"HTTP/")
        print(("FORWARD %s %d" if forwarded else "CONNECT %s %d") % way, flush=True)
        if forwarded:
            t = socket.create_connection(("127.0.0.1", way[1]))
            t.sendall(reply)
            threading.Thread(target=pipe, args=(t, c), daemon=True).start()
            pipe(c, t)
            return
        if behaviour == "close":
            c.sendall(reply)
            return
        if behaviour == "half":
            c.sendall(reply[:len(reply) // 2])
            hold(c)
            return
        t = socket.create_connection(("127.0.0.1", way[1]))
        if behaviour == "one":
            c.sendall(reply + ANSWER)
        elif behaviour == "split":
            c.sendall(reply[:-1])
            time.sleep(0.05)
            c.sendall(reply[-1:] + ANSWER)
        elif behaviour == "after":
            c.sendall(reply)
            c.recv(1, socket.MSG_PEEK)
            c.sendall(ANSWER)
        elif behaviour == "bytes":
            for byte in reply + ANSWER:
                c.sendall(bytes([byte]))
                time.sleep(0.001)
        else:
            c.sendall(reply)
        threading.Thread(target=pipe, args=(t, c), daemon=True).start()
        pipe(c, t)
    except (OSError, ValueError):
        pass
    finally:
        c.close()


def wanted_now(wanted):
    if not wanted.startswith("@"):
        return wanted
    with open(wanted[1:]) as f:
        return f.read().strip()


def main():
    args = sys.argv[1:]
    tls = None
    if args[:1] == ["--tls"]:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args[1], args[2])
        args = args[3:]
    kind, behaviour = args[0], args[1]
    code = int(args[2]) if len(args) > 2 else 0
    wanted = args[3] if len(args) > 3 else ""
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    print(s.getsockname()[1], flush=True)
    for n in itertools.count():
        c, _ = s.accept()
        c.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        now = ("silent" if n == 0 else "relay") if behaviour == "first" else behaviour
        threading.Thread(target=serve, args=(c, kind, now, code, wanted_now(wanted), tls), daemon=True).start()


if __name__ == "__main__":
    main()
