#pragma once

// The proxy of data/proxy/hostile_proxy.py, a SOCKS5 proxy or an HTTP proxy's CONNECT tunnel
// that misbehaves on the way as it is told, spoken to in the clear or over TLS, run by Python
// for as long as the object lives. The tests that start it define HTTP_TEST_DATA, the folder of
// the test data.

#include <QByteArray>
#include <QNetworkProxy>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace jex::test {

class HostileProxy {
public:
    HostileProxy() = default;
    HostileProxy(const HostileProxy&) = delete;
    HostileProxy& operator=(const HostileProxy&) = delete;
    ~HostileProxy() { stop(); }

    // Starts the proxy of `kind` ("socks5", "socks4" or "connect") that behaves so, with the
    // script's further arguments (a SOCKS5 proxy's reply code and the credentials it asks for);
    // false when it did not start. A proxy that runs already is ended first.
    bool start(const char* kind, const char* behaviour, const QStringList& further = {}) {
        stop();
        mKind = QLatin1String(kind);
        mAsked.clear();
        QStringList arguments{QStringLiteral(HTTP_TEST_DATA "/proxy/hostile_proxy.py")};
        if (!mCertificateFile.isEmpty())
            arguments << QStringLiteral("--tls") << mCertificateFile << mKeyFile;
        mProcess.start(QStringLiteral("/usr/bin/python3"), arguments + QStringList{mKind, QLatin1String(behaviour)} +
                                                                 further);
        if (!mProcess.waitForReadyRead(20000))
            return false;
        mPort = quint16(mProcess.readLine().trimmed().toUInt());
        return mPort != 0;
    }
    // The proxies started from now on speak TLS with the certificate and key of these PEM files.
    void useTls(const QString& certificateFile, const QString& keyFile) {
        mCertificateFile = certificateFile;
        mKeyFile = keyFile;
    }
    void stop() {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished();
        }
    }

    quint16 port() const noexcept { return mPort; }
    // "127.0.0.1:port", as the words name it.
    QString name() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }
    QNetworkProxy proxy() const {
        return QNetworkProxy(mKind == QLatin1String("socks5") ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                             QStringLiteral("127.0.0.1"), mPort);
    }
    // The ways it was asked for so far, one "CONNECT host port" line each.
    QStringList asked() {
        mProcess.waitForReadyRead(100);
        mAsked += mProcess.readAllStandardOutput();
        return QString::fromUtf8(mAsked).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QProcess mProcess;
    QString mKind;
    QString mCertificateFile;
    QString mKeyFile;
    quint16 mPort = 0;
    QByteArray mAsked;
};

} // namespace jex::test
