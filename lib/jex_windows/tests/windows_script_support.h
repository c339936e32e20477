#pragma once

// Scripts on a console actor that loads the core and the Windows libraries, with outside
// automation allowed as the administrator's settings file allows it. The automation host
// records every request it reads into a file of the test's own (one line of hexadecimal per
// request), and the expected bytes are built with the helpers below.

#include "core_script_support.h"

#include <jexrt/runtime/context_property.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace jex::test {

inline const qname_t& externalExecutionKey() {
    static const qname_t key = qname_t::fromString(string_t(u"security.external_execution"));
    return key;
}

class WindowsScript : public CoreScript {
protected:
    explicit WindowsScript(bool allowed = true)
        : CoreScript(ContextOptions::None, ApiVersion(5), {string_t(u"jex_core"), string_t(u"jex_windows")}) {
        ::setenv("VANTOR4_RECORD", QFile::encodeName(recordPath()).constData(), 1);
        context().property().set(ContextProperty::Level::SettingsFile, externalExecutionKey(),
                                 allowed ? Primitive::True() : Primitive());
    }
    ~WindowsScript() override {
        context().property().set(ContextProperty::Level::SettingsFile, externalExecutionKey(), Primitive());
    }

    QString recordPath() const { return mRecordDir.filePath(QStringLiteral("requests")); }
    // The requests the host has read so far, as hexadecimal lines.
    std::vector<std::string> requests() const {
        QFile file(recordPath());
        std::vector<std::string> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines.push_back(line.toStdString());
        return lines;
    }

private:
    QTemporaryDir mRecordDir;
};

// The framing of the host pipes, as hexadecimal.
inline std::string hexInt(std::int32_t value) {
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    return QByteArray(bytes, 4).toHex().toStdString();
}

inline std::string hexInt64(std::int64_t value) {
    char bytes[8];
    qToLittleEndian<qint64>(value, bytes);
    return QByteArray(bytes, 8).toHex().toStdString();
}

inline std::string hexDouble(double value) {
    std::int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return hexInt64(bits);
}

inline std::string hexText(const QString& text) {
    QByteArray bytes;
    for (const QChar unit : text) {
        char pair[2];
        qToLittleEndian<quint16>(unit.unicode(), pair);
        bytes.append(pair, 2);
    }
    return hexInt(bytes.size()) + bytes.toHex().toStdString();
}

inline std::string hexText(const char* text) { return hexText(QString::fromUtf8(text)); }

} // namespace jex::test
