#pragma once

// A web server on 127.0.0.1 for the launcher's starts: Python's own file server over a folder
// of the test's, or one of the same that answers some paths as a plan file says. It writes a
// line for each request it answers, which served() reads back.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class SiteServer {
public:
    ~SiteServer() { stop(); }

    // Serves `folder`; with a plan file, answers a path as the file's JSON object says for it:
    // "no-store" serves it with Cache-Control: no-store, "404" or "410" answers that status,
    // "redirect:/other" answers 302 to /other. The plan is read again at every request. The
    // server's own script is written to `script`. False, with why in `failure`, when it does
    // not start.
    bool start(const QString& folder, const QString& plan = QString(), const QString& script = QString()) {
        QStringList arguments = {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                 QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("--directory"), folder};
        if (!plan.isEmpty()) {
            QFile file(script);
            if (!file.open(QIODevice::WriteOnly) || file.write(kPlannedServer) != qint64(qstrlen(kPlannedServer))) {
                failure = QStringLiteral("cannot write ") + script;
                return false;
            }
            file.close();
            arguments = QStringList{QStringLiteral("-u"), script, folder, plan};
        }
        mProcess.setReadChannel(QProcess::StandardOutput);
        mLog.clear();
        mProcess.start(QStringLiteral("/usr/bin/python3"), arguments);
        QString said;
        const QRegularExpression portSaid(QStringLiteral(" port (\\d+) "));
        QRegularExpressionMatch port;
        const QDeadlineTimer deadline(30000);
        while (!(port = portSaid.match(said)).hasMatch() &&
               mProcess.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            said += QString::fromUtf8(mProcess.readAllStandardOutput());
        if (!port.hasMatch()) {
            failure = said + QString::fromUtf8(mProcess.readAllStandardError());
            return false;
        }
        mSite = QStringLiteral("http://127.0.0.1:%1/").arg(port.captured(1));
        // From here on it writes a line for each request it answers, on its error channel.
        mProcess.setReadChannel(QProcess::StandardError);
        return true;
    }

    void stop() {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }

    // "http://127.0.0.1:PORT/".
    const QString& site() const { return mSite; }

    // The requests the server logged, as "GET /path status", once there are at least `count`
    // (the server writes them as it answers; the wait is a safety net).
    QStringList served(int count) {
        static const QRegularExpression request(QStringLiteral("\"(GET \\S+) HTTP/1\\.\\d\" (\\d+)"));
        const QDeadlineTimer deadline(30000);
        QStringList lines;
        for (;;) {
            mLog += QString::fromUtf8(mProcess.readAllStandardError());
            lines.clear();
            auto matches = request.globalMatch(mLog);
            while (matches.hasNext()) {
                const QRegularExpressionMatch m = matches.next();
                lines << m.captured(1) + QLatin1Char(' ') + m.captured(2);
            }
            if (lines.size() >= count || deadline.hasExpired() ||
                !mProcess.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                return lines;
        }
    }

    QString failure;

private:
    static constexpr const char* kPlannedServer = R"(import http.server, json, sys
site, plan = sys.argv[1], sys.argv[2]
class Planned(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=site, **kwargs)
    def planned(self):
        try:
            with open(plan) as f:
                return json.load(f).get(self.path, "")
        except (OSError, ValueError):
            return ""
    def send_head(self):
        if self.planned() in ("404", "410"):
            self.send_error(int(self.planned()))
            return None
        if self.planned().startswith("redirect:"):
            self.send_response(302)
            self.send_header("Location", self.planned()[len("redirect:"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        return super().send_head()
    def end_headers(self):
        if self.planned() == "no-store":
            self.send_header("Cache-Control", "no-store")
        super().end_headers()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Planned)
print("Serving HTTP on 127.0.0.1 port %d (planned) ..." % server.server_address[1], flush=True)
server.serve_forever()
)";

    QProcess mProcess;
    QString mLog;
    QString mSite;
};
