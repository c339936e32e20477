#pragma once

// An HTTP server on 127.0.0.1 that a test starts: Python's http.server (Debian's
// /usr/bin/python3) with the request handler methods the test gives (do_GET, do_POST, ...,
// which answer with self.reply(code, body)); it serves until the test ends.

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <string>

namespace jex::test {

class LoopbackServer {
public:
    explicit LoopbackServer(const char* handlerMethods) {
        const QString program = QStringLiteral(R"(
import http.server
class H(http.server.BaseHTTPRequestHandler):
    def reply(self, code, body):
        self.send_response(code)
        self.send_header('Content-Type', 'text/plain; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
%1
server = http.server.HTTPServer(('127.0.0.1', 0), H)
print('port', server.server_port, flush=True)
server.serve_forever()
)").arg(QString::fromUtf8(handlerMethods));
        mProcess.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-u"), QStringLiteral("-c"), program});
        QByteArray output;
        while (mPort == 0 && mProcess.waitForReadyRead(10000)) {
            output += mProcess.readAllStandardOutput();
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromUtf8(output));
            if (match.hasMatch())
                mPort = match.captured(1).toInt();
        }
    }
    ~LoopbackServer() {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // 0 when the server did not start.
    int port() const { return mPort; }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(mPort) + "/" + path; }

private:
    QProcess mProcess;
    int mPort = 0;
};

} // namespace jex::test
