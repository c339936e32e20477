#pragma once

// The script class "JEX::Common::Core::File": an open file handed to a script. Only native
// code makes it (the file system's open, its temporary files and dialogs; the UI and
// spreadsheet libraries). It reads and writes bytes in chunks that let the actor handle its
// events, reads lines of UTF-8 text and moves its position; a stream can use it as target.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace jex::objects::core {

class FileObject : public Object {
public:
    // Opens the path with the mode (an empty path opens nothing); a temporary file is made
    // and opened for reading and writing in the temporary folder, named after the file name
    // as template when one is given. A failure to open shows only in isValid.
    FileObject(ActorContext& context, const Class& cls, const symbol_t& name, const QString& fileName,
               const QString& pathName, QIODevice::OpenMode mode, bool temporary);
    // Deletes the file object, which closes it (and removes a temporary file).
    ~FileObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // A files::ReplacingFile while a file opened for writing only is being replaced, else a
    // QFile (a QTemporaryFile for a temporary file).
    const QFileDevice& getFile() const;
    // Both names become the path; the open file stays as it is.
    void setPathName(const QString& path);
    // What a reader object reads, as a log line names it: the path of a file object, the
    // class of any other object.
    static QString sourceName(const IJEXObject& reader);
    // What was to be written cannot be made: the old file stays, as after a failed write.
    void abandonWrite() { mWriteFailed = true; }

private:
    using Args = std::vector<Variant>;

    // NotOpen when the file is closed, then the access check.
    void checkAccess(QIODevice::OpenModeFlag needed) const;
    // Puts a file being replaced in the old one's place, or drops it after a failed write
    // (the old file then stays); false when the old file stayed. True for other files.
    bool commitReplacement();

    Variant fncClose(Args&& args);
    Variant fncRead(Args&& args);
    Variant fncWrite(Args&& args);
    Variant fncReadLine(Args&& args);
    Variant fncSeek(Args&& args);

    QString mFileName;
    QString mPathName;
    QPointer<QFileDevice> mFile;
    bool mWriteFailed = false;

    JEX_CORE_CLASS_GLUE(FileObject)
};

} // namespace jex::objects::core
