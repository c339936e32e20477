#include <jexrt/runtime/debug_protocol.h>

#include <jexrt/runtime/app_settings.h>

#include <QJsonDocument>

namespace jex::debugger {

string_t sharedKeyText() {
    const AppSettings settings;
    return settings.value(QLatin1String(kSharedKeySetting), QString::fromUtf16(kDefaultSharedKey)).toString();
}

// The peers of this conversation speak Qt's binary JSON form, which Qt keeps only as a
// deprecated interface.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

QByteArray encodeMessage(const QJsonObject& object) {
    return QJsonDocument(object).toBinaryData();
}

QJsonObject decodeMessage(const QByteArray& message) {
    return QJsonDocument::fromBinaryData(message, QJsonDocument::Validate).object();
}

QT_WARNING_POP

} // namespace jex::debugger
