#include <jexrt/runtime/product_url.h>

#include <QUrlQuery>

namespace jex::product_url {

QString scheme() { return QStringLiteral("norvane"); }

bool isSupportedCommand(const QString& command) {
    return command == QLatin1String("login") || command == QLatin1String("postmessage") ||
           command == QLatin1String("showforeground");
}

QUrl loginTarget(const QUrl& productUrl) {
    QUrlQuery query(productUrl);
    QUrl target(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), QUrl::TolerantMode);
    if (!target.isValid() || target.isEmpty())
        return {};
    for (const char* item : {"url", "proxy", "target", "loglevel"})
        query.removeAllQueryItems(QString::fromLatin1(item));
    target.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return target;
}

} // namespace jex::product_url
