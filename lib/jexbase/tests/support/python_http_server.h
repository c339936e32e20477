#pragma once

// Python's own HTTP server ("python3 -m http.server") on the loopback address, at a port of
// its own choosing, serving a folder: the real peer of the tests that fetch over HTTP.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace jex::test {

// Port 0 when the server did not come up.
class PythonHttpServer {
public:
    explicit PythonHttpServer(const QString& folder)
        : PythonHttpServer(QStringList{QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                                       QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                       QStringLiteral("--directory"), folder}) {}
    // A server program of the test's own, which prints "port <n>" once it listens.
    struct Program {
        QString code;
    };
    explicit PythonHttpServer(const Program& program)
        : PythonHttpServer(QStringList{QStringLiteral("-c"), program.code}) {}
    ~PythonHttpServer() {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
    int port() const { return mPort; }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(mPort).arg(path); }

private:
    explicit PythonHttpServer(const QStringList& arguments) {
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
        mProcess.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-u")} + arguments);
        QByteArray output;
        const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        while (mPort == 0 && mProcess.waitForReadyRead(10000)) {
            output += mProcess.readAll();
            const QRegularExpressionMatch match = serving.match(QString::fromUtf8(output));
            if (match.hasMatch())
                mPort = match.captured(1).toInt();
        }
    }

    QProcess mProcess;
    int mPort = 0;
};

} // namespace jex::test
