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

bool readFile(const QFileInfo& file, binary_t& bytes) {
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly)) {
        fileError(file, u"を読み取りモードで開けませんでした");
        return false;
    }
    bytes = in.readAll();
    if (static_cast<qint64>(bytes.size()) != in.size()) {
        fileError(file, u"の読み取りに失敗しました");
        return false;
    }
    return true;
}

bool writeFile(const QFileInfo& file, const binary_t& bytes) {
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
