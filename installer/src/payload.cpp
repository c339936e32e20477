#include "payload.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace norvane::installer {

namespace {

constexpr char kMark[8] = {'N', 'V', 'P', 'A', 'Y', 'L', 'D', '1'};
constexpr qint64 kTrailer = 16;

std::optional<QByteArray> readAll(const QString& program) {
    QFile file(program);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The archive's length when the bytes end with a trailer, else -1.
qint64 archiveLength(const QByteArray& bytes) {
    if (bytes.size() < kTrailer || !bytes.endsWith(QByteArray(kMark, sizeof kMark)))
        return -1;
    const auto length = qFromLittleEndian<qint64>(bytes.constData() + bytes.size() - kTrailer);
    return length >= 0 && length <= bytes.size() - kTrailer ? length : -1;
}

} // namespace

std::optional<QByteArray> readPayload(const QString& program) {
    const std::optional<QByteArray> bytes = readAll(program);
    if (!bytes)
        return std::nullopt;
    const qint64 length = archiveLength(*bytes);
    if (length < 0)
        return std::nullopt;
    return bytes->mid(bytes->size() - kTrailer - length, length);
}

bool writeWithPayload(const QByteArray& program, const QByteArray& archive, const QString& output) {
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    char length[8];
    qToLittleEndian<qint64>(archive.size(), length);
    file.write(program);
    file.write(archive);
    file.write(length, sizeof length);
    file.write(kMark, sizeof kMark);
    if (!file.commit())
        return false;
    return QFile::setPermissions(output, QFile::permissions(output) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                             QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

} // namespace norvane::installer
