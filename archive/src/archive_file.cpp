#include <jex/archive/archive_file.h>

#include <jex/files/replacing_file.h>

namespace jex::archive {

FileWriteStatus writeFileAtomically(const QString& path, const binary_t& bytes) {
    // The bytes go to a new file beside the target, which takes the target's place at commit;
    // without commit (or when commit fails) the new file is dropped. Writing in
    // place as a fallback would defeat the purpose, so it stays off.
    files::ReplacingFile file(path);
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
