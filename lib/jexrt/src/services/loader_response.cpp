#include <jexrt/runtime/resource_loader.h>

namespace jex::loader {

const QByteArray* Response::findHeader(const QByteArray& name) const {
    for (const auto& [key, value] : mHeaders) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

void Response::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& [key, old] : mHeaders) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            old = value;
            return;
        }
    }
    mHeaders.emplace_back(name, value);
}

bool Response::hasHeader(const QByteArray& name) const {
    return findHeader(name) != nullptr;
}

QByteArray Response::header(const QByteArray& name) const {
    const QByteArray* value = findHeader(name);
    return value ? *value : QByteArray();
}

string_t Response::queryCharsetFromHeader() const {
    const QByteArray* contentType = findHeader(QByteArrayLiteral("Content-Type"));
    if (!contentType)
        return string_t();
    // Parameters follow the media type, each "name=value" after a semicolon.
    const QList<QByteArray> parts = contentType->split(';');
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const int equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().compare("charset", Qt::CaseInsensitive) != 0)
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return string_t(QString::fromLatin1(value));
    }
    return string_t();
}

string_t Response::queryResourceIdFromHeader() const {
    return string_t(QString::fromUtf8(header(QByteArrayLiteral("X-Norvane-Resource-Id"))));
}

bool Response::queryEncryptedFromHeader() const {
    return hasHeader(QByteArrayLiteral("X-JEX-Archive"));
}

} // namespace jex::loader
