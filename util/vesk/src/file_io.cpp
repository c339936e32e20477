#include "file_io.h"

#include <jex/archive/archive_file.h>
#include <jex/logging/log.h>

#include <QFile>

namespace jex::vesk {
namespace {

void fileError(const QFileInfo& file, const char16_t* what) {
    Log::e(LogType::App, [&](QTextStream& s) {
        s << u"Error : ファイル" << file.filePath() << what;
    });
}

} // namespace

bool openForReading(const QFileInfo& file, QFile& in) {
    // A device or a pipe has no end to read to (/dev/zero) or blocks the open (a FIFO).
    if (file.exists() && !file.isFile()) {
        fileError(file, u"は通常のファイルではありません");
        return false;
    }
    in.setFileName(file.absoluteFilePath());
    if (in.open(QIODevice::ReadOnly))
        return true;
    fileError(file, u"を読み取りモードで開けませんでした");
    return false;
}

bool readFile(const QFileInfo& file, binary_t& bytes) {
    QFile in;
    if (!openForReading(file, in))
        return false;
    // No more than the size the file had when it was opened.
    bytes = in.read(in.size());
    if (static_cast<qint64>(bytes.size()) != in.size()) {
        fileError(file, u"の読み取りに失敗しました");
        return false;
    }
    return true;
}

bool openForWriting(const QFileInfo& file, QFile& out) {
    out.setFileName(file.absoluteFilePath());
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    fileError(file, u"を書き込みモードで開けませんでした");
    return false;
}

bool closeWritten(const QFileInfo& file, QFile& out, bool written) {
    written = written && out.flush();
    out.close();
    if (!written || out.error() != QFileDevice::NoError) {
        fileError(file, u"の書き込みに失敗しました");
        return false;
    }
    return true;
}

bool writeFile(const QFileInfo& file, const binary_t& bytes) {
    QFile out;
    if (!openForWriting(file, out))
        return false;
    const QByteArray& data = *bytes;
    return closeWritten(file, out, out.write(data) == data.size());
}

bool copyFile(const QFileInfo& source, const QFileInfo& destination) {
    QFile in(source.absoluteFilePath());
    QFile out(destination.absoluteFilePath());
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // A piece at a time, so a large file takes no more memory than a small one.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (ok) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = out.write(buffer.constData(), n) == n;
    }
    ok = ok && out.flush() && out.setPermissions(in.permissions());
    out.close();
    if (ok && out.error() == QFileDevice::NoError)
        return true;
    Log::e(LogType::App, [&](QTextStream& s) { s << u"Error : ファイル" << source.filePath() << u"をコピー出来ませんでした"; });
    return false;
}

bool replaceFile(const QFileInfo& file, const binary_t& bytes) {
    switch (archive::writeFileAtomically(file.absoluteFilePath(), bytes)) {
    case archive::FileWriteStatus::Ok:
        return true;
    case archive::FileWriteStatus::OpenFailed:
        fileError(file, u"を書き込みモードで開けませんでした");
        return false;
    case archive::FileWriteStatus::WriteFailed:
        break;
    }
    fileError(file, u"の書き込みに失敗しました");
    return false;
}

} // namespace jex::vesk
