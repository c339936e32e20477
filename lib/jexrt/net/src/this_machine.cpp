#include "this_machine.h"

#include <QHostAddress>

namespace jex::loader::this_machine {

namespace {

bool isItsName(const QString& host) {
    QString name = host.toLower();
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"));
}

} // namespace

bool holds(const QString& host) {
    return isItsName(host) || QHostAddress(host).isLoopback();
}

QString connectionName(const QString& host) {
    return isItsName(host) ? QStringLiteral("localhost") : host;
}

} // namespace jex::loader::this_machine
