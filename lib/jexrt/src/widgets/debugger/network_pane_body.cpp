// How the network pane shows one body: by its content type and charset as text, as HTML
// source or as an image, or as a table of its first bytes in hexadecimal.

#include <jexrt/widgets/network_pane.h>

#include <QAction>
#include <QImage>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

namespace jex {

namespace {

constexpr int kHexBytes = 4096;

} // namespace

void NetworkPane::showBody(const QPointer<QTextEdit>& view, const QString& contentType, const QByteArray& body) {
    if (!view)
        return;
    view->clear();
    const QStringList parts = contentType.split(QLatin1Char(';'));
    const QString mediaType = parts.at(0).trimmed();
    QString charset;
    if (parts.size() > 1) {
        const QStringList pieces = parts.at(1).split(QLatin1Char('='));
        if (pieces.size() >= 2 && pieces.at(0).trimmed() == QLatin1String("charset"))
            charset = pieces.at(1).trimmed();
    }
    if (mHexAction && mHexAction->isChecked()) {
        view->setHtml(hexTable(body));
        return;
    }
    QString text;
    if (!charset.isEmpty()) {
        if (QTextCodec* codec = QTextCodec::codecForName(charset.toUtf8()))
            text = codec->toUnicode(body);
    }
    if (mediaType == QLatin1String("text/html")) {
        if (text.isEmpty()) {
            QTextCodec* codec = QTextCodec::codecForHtml(body, QTextCodec::codecForName("ISO-8859-1"));
            text = codec ? codec->toUnicode(body) : QString::fromUtf8(body);
        }
        view->setPlainText(text);
    } else if (mediaType.startsWith(QLatin1String("image"))) {
        const QImage image = QImage::fromData(body);
        view->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("image")), image);
        view->textCursor().insertImage(QStringLiteral("image"));
    } else {
        if (text.isEmpty())
            text = QString::fromUtf8(body);
        view->setText(text);
    }
}

QString NetworkPane::hexTable(const QByteArray& body) {
    if (body.isEmpty())
        return QString();
    QString html = QStringLiteral(
        "<table><tr bgcolor=\"#d9d9d9\"><th>Address</th><th>00</th><th>01</th><th>02</th><th>03</th><th>04</th>"
        "<th>05</th><th>06</th><th>07</th><th>08</th><th>09</th><th>0A</th><th>0B</th><th>0C</th><th>0D</th>"
        "<th>0E</th><th>0F</th></tr>");
    const int shown = std::min(body.size(), kHexBytes);
    html.reserve(html.size() + shown * 12 + (shown / 16 + 1) * 64);
    for (int i = 0; i < shown; ++i) {
        if (i % 16 == 0) {
            html += QStringLiteral("<tr><td bgcolor=\"#d9d9d9\" align=\"right\"><b>");
            html += QStringLiteral("%1").arg(i / 16, 3, 16, QLatin1Char('0')).toUpper();
            html += QStringLiteral("0</b></td>");
        }
        html += QStringLiteral("<td>");
        html += QStringLiteral("%1").arg(static_cast<unsigned char>(body.at(i)), 2, 16, QLatin1Char('0')).toUpper();
        html += QStringLiteral("</td>");
        if (i % 16 == 15)
            html += QStringLiteral("</tr>");
    }
    if (body.size() > kHexBytes)
        html += QStringLiteral("<tr><td>...</td></tr>");
    html += QStringLiteral("</table>");
    return html;
}

} // namespace jex
