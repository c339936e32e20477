#pragma once

// A peer in /usr/bin/python3 on 127.0.0.1 that takes one connection and reads it only after a
// delay, or never: over plain TCP it then reads to the end and prints the count and SHA-256
// of the bytes; over WebSocket it answers the opening handshake at once, then reads frames and
// prints the length and SHA-256 of each whole message, and "cut" when the connection ends
// inside one. Told to close, it closes the connection after the delay instead, unread. It
// prints its port first.

#include <QCryptographicHash>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace jex::test {

class SlowPythonPeer {
public:
    enum class Kind { Tcp, WebSocket };
    enum class Then { Read, Close };

    // A negative delay never reads.
    SlowPythonPeer(Kind kind, double delaySeconds, Then then = Then::Read) {
        mProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromUtf8(kProgram),
                        kind == Kind::Tcp ? QStringLiteral("tcp") : QStringLiteral("ws"),
                        QString::number(delaySeconds),
                        then == Then::Read ? QStringLiteral("read") : QStringLiteral("close")});
        if (mProcess.waitForReadyRead(10000))
            port = mProcess.readLine().trimmed().toInt();
    }
    ~SlowPythonPeer() {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }

    // What the peer printed after its port, once it has seen the connection end (within
    // `ms`), one line each.
    std::vector<std::string> seen(int ms) {
        mProcess.waitForFinished(ms);
        std::vector<std::string> lines;
        for (const QString& line : QString::fromUtf8(mProcess.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines;
    }

    // The line the peer prints for these bytes.
    static std::string lineOf(const QByteArray& bytes) {
        return std::to_string(bytes.size()) + " " +
               QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    }

    int port = 0;

private:
    static constexpr const char* kProgram =
        "import base64, hashlib, socket, sys, time\n"
        "kind, delay, then = sys.argv[1], float(sys.argv[2]), sys.argv[3]\n"
        "server = socket.socket(); server.bind(('127.0.0.1', 0)); server.listen(1)\n"
        "print(server.getsockname()[1], flush=True)\n"
        "c, _ = server.accept()\n"
        "data = b''\n"
        "def take(n):\n"
        "    global data\n"
        "    while len(data) < n:\n"
        "        more = c.recv(1 << 20)\n"
        "        if not more: return None\n"
        "        data += more\n"
        "    got, data = data[:n], data[n:]\n"
        "    return got\n"
        "if kind == 'ws':\n"
        "    while b'\\r\\n\\r\\n' not in data: data += c.recv(4096)\n"
        "    head, data = data.split(b'\\r\\n\\r\\n', 1)\n"
        "    key = [l.split(b':', 1)[1].strip() for l in head.split(b'\\r\\n') if l.lower().startswith(b'sec-websocket-key')][0]\n"
        "    accept = base64.b64encode(hashlib.sha1(key + b'258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest())\n"
        "    c.sendall(b'HTTP/1.1 101 Switching Protocols\\r\\nUpgrade: websocket\\r\\nConnection: Upgrade\\r\\n'\n"
        "              b'Sec-WebSocket-Accept: ' + accept + b'\\r\\n\\r\\n')\n"
        "if delay < 0: time.sleep(3600)\n"
        "time.sleep(delay)\n"
        "if then == 'close':\n"
        "    c.close()\n"
        "    sys.exit(0)\n"
        "if kind == 'tcp':\n"
        "    total = hashlib.sha256(); n = 0\n"
        "    while True:\n"
        "        more = data or c.recv(1 << 20); data = b''\n"
        "        if not more: break\n"
        "        total.update(more); n += len(more)\n"
        "    print(n, total.hexdigest(), flush=True)\n"
        "    sys.exit(0)\n"
        "message = None\n"
        "while True:\n"
        "    head = take(2)\n"
        "    if head is None: break\n"
        "    message = message or b''\n"
        "    fin, op, size = head[0] & 0x80, head[0] & 0x0f, head[1] & 0x7f\n"
        "    longer = take({126: 2, 127: 8}.get(size, 0))\n"
        "    mask = take(4) if head[1] & 0x80 else b'\\0\\0\\0\\0'\n"
        "    if longer is None or mask is None: break\n"
        "    size = int.from_bytes(longer, 'big') if longer else size\n"
        "    payload = take(size)\n"
        "    if payload is None: break\n"
        "    payload = (int.from_bytes(payload, 'big') ^ int.from_bytes((mask * (size // 4 + 1))[:size], 'big')).to_bytes(size, 'big')\n"
        "    if op == 8:\n"
        "        message = None\n"
        "        break\n"
        "    message += payload\n"
        "    if fin:\n"
        "        print(len(message), hashlib.sha256(message).hexdigest(), flush=True)\n"
        "        message = None\n"
        "if message is not None: print('cut', flush=True)\n";

    QProcess mProcess;
};

} // namespace jex::test
