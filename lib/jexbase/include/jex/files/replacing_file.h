#pragma once

// A file written anew that takes the place of the old one only once it is whole: what is
// written goes to a new file beside it, which replaces it at commit, so that a write that
// fails half-way (a full disk, a killed process) leaves the old file as it was. Qt's
// QSaveFile does the same but names its copy after the file with seven bytes more, so a file
// whose name is within seven bytes of the system's limit could be made once and never
// replaced; this one's copy is named by sideName, which fits wherever the file's name does.

#include <QFile>
#include <QString>

namespace jex::files {

class ReplacingFile : public QFile {
public:
    explicit ReplacingFile(const QString& path);
    // Drops what was written unless it was committed.
    ~ReplacingFile() override;

    // Opens for writing only (Qt's WriteOnly, with Unbuffered, Text or Truncate if asked;
    // reading and appending are refused). A link is followed: the file it names is replaced.
    // False, with the reason in errorString, when the file is a folder or may not be written,
    // or when no new file can be made beside it (with the direct-write fallback, in a folder
    // that takes no new file, the file itself is then opened and written in place).
    bool open(OpenMode mode) override;
    // Commits: what was written takes the file's place. False (and the old file stays) when a
    // write failed, when cancelWriting was called, or when the new file cannot take its place.
    bool commit();
    // What is written from here on goes nowhere, and commit drops the new file.
    void cancelWriting();
    // Closes without committing: the new file is dropped.
    void close() override;
    void setDirectWriteFallback(bool enabled) { mDirectFallback = enabled; }
    // Whether the file itself was opened, with no new file beside it.
    bool writesInPlace() const { return isOpen() && !mReplaces; }

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    // Closes, and removes the new file when it has a name.
    void discard();

    QString mTarget;     // the file replaced, links followed
    QByteArray mNamed;   // the new file's name, where it has one from the start
    bool mReplaces = false;
    bool mFailed = false;
    bool mDirectFallback = false;
};

} // namespace jex::files
