#include <jex/archive/archive_file.h>

#include <QSaveFile>

namespace jex::archive {

FileWriteStatus writeFileAtomically(const QString& path, const binary_t& bytes) {
    // QSaveFile writes a temporary file beside the target and renames it over the target on
    // commit; without commit (or when commit fails) the temporary file is removed. Writing in
    // place as a fallback would defeat the purpose, so it stays off.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return FileWriteStatus::OpenFailed;
    const QByteArray& data = *bytes;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return FileWriteStatus::WriteFailed;
    }
    return file.commit() ? FileWriteStatus::Ok : FileWriteStatus::WriteFailed;
}

} // namespace jex::archive
