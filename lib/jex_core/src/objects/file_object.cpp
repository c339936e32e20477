// The declaration of "JEX::Common::Core::File", its runtime class and its behaviour: reads and
// writes in chunks of 64 KiB with the actor's events handled between them, lines of UTF-8
// text, the position and the two names.

#include <jex_core/objects/file_object.h>

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/stream_object.h>

#include <jex_core/declaration_text.h>
#include "objects/binary_limit.h"
#include "objects/script_values.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/files/regular_file.h>
#include <jex/files/replacing_file.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <utility>

namespace jex::objects::core {

namespace {

constexpr qint64 kChunk = 65536;

FileObject& fileOf(IJEXObject* object) { return *static_cast<FileObject*>(object); }

// A mode that writes without reading or appending replaces the whole file.
bool replaces(QIODevice::OpenMode mode) {
    return (mode & QIODevice::WriteOnly) && !(mode & (QIODevice::ReadOnly | QIODevice::Append));
}

} // namespace

FileObject::FileObject(ActorContext& context, const Class& cls, const symbol_t& name, const QString& fileName,
                       const QString& pathName, QIODevice::OpenMode mode, bool temporary)
    : Object(context, cls, name) {
    if (temporary) {
        auto* file = fileName.isEmpty() ? new QTemporaryFile()
                                        : new QTemporaryFile(QDir::tempPath() + QLatin1Char('/') + fileName);
        mFile = file;
        file->open();
        mPathName = mFileName = QDir::toNativeSeparators(file->fileName());
        return;
    }
    mFileName = fileName.isEmpty() ? pathName : fileName;
    mPathName = pathName;
    if (pathName.isEmpty()) {
        mFile = new QFile(pathName);
        return;
    }
    // A file that is replaced keeps its old bytes until the new ones are all on disk: they go
    // to a new file beside it, which takes its place when the file is closed. Only regular
    // files are opened: a FIFO or a device would make the open wait for ever.
    const QFileInfo existing(pathName);
    if (replaces(mode) && (!existing.exists() || existing.isFile())) {
        auto* file = new files::ReplacingFile(pathName);
        mFile = file;
        // In a folder where no new file can be made the file is written in place, as it
        // always could be.
        file->setDirectWriteFallback(true);
        file->open(mode | QIODevice::Unbuffered);
        return;
    }
    auto* file = new QFile(pathName);
    mFile = file;
    files::openRegularFile(*file, mode);
}

// Dropped without close, the file is closed as close would, without the error.
FileObject::~FileObject() {
    commitReplacement();
    delete mFile.data();
}

bool FileObject::commitReplacement() {
    auto* replacement = dynamic_cast<files::ReplacingFile*>(mFile.data());
    if (!replacement || !replacement->isOpen())
        return true;
    if (mWriteFailed)
        replacement->cancelWriting();
    return replacement->commit() && !mWriteFailed;
}

const ClassSpec& FileObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Core::File")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Indirect, {}, {}, {},
        {
            readOnly(u"position", u"int"),
            readOnly(u"fileName", u"str"),
            readOnly(u"pathName", u"str"),
            readOnly(u"isValid", u"bool"),
            readOnly(u"isEof", u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"close", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"read", MethodModifier::None, signature(u"bin  ([int size])")),
            declareMethod(ApiInfo(1), u"write", MethodModifier::None, signature(u"bool (bin data)")),
            declareMethod(ApiInfo(1), u"readLine", MethodModifier::None, signature(u"str? ()")),
            declareMethod(ApiInfo(1), u"seek", MethodModifier::None, signature(u"bool (int pos)")),
        },
        {}, sym(u"isValid"), {});
    return spec;
}

std::unique_ptr<Class> FileObject::makeClass(ActorContext& context) {
    // Made only by native code: a script's new is refused.
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"isValid"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(fileOf(o).mFile->isOpen())); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"isEof"), 1, [](IJEXObject* o) { return Variant(Primitive::Boolean(fileOf(o).mFile->atEnd())); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"position"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(fileOf(o).mFile->pos())); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"fileName"), 1, [](IJEXObject* o) { return text(fileOf(o).mFileName); }, {}, TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"pathName"), 1, [](IJEXObject* o) { return text(fileOf(o).mPathName); }, {}, TypeInfo::String(false), N);
    const auto bind = [&cls](const symbol_t& name, Variant (FileObject::*handler)(Args&&)) {
        cls->registerMemberMethod(
            name, 1, [handler](IJEXObject* o, Args&& args) { return (fileOf(o).*handler)(std::move(args)); },
            NodeType::Normal);
    };
    bind(sym(u"close"), &FileObject::fncClose);
    bind(sym(u"read"), &FileObject::fncRead);
    bind(sym(u"write"), &FileObject::fncWrite);
    bind(sym(u"readLine"), &FileObject::fncReadLine);
    bind(sym(u"seek"), &FileObject::fncSeek);
    return cls;
}

const QFileDevice& FileObject::getFile() const { return *mFile; }

QString FileObject::sourceName(const IJEXObject& reader) {
    if (const auto* file = dynamic_cast<const FileObject*>(&reader))
        return file->mPathName;
    return QStringLiteral("a ") + reader.cls().name().str(u"::").q_str() + QStringLiteral(" object");
}

void FileObject::setPathName(const QString& path) { mPathName = mFileName = path; }

void FileObject::checkAccess(QIODevice::OpenModeFlag needed) const {
    if (!mFile->isOpen())
        throw exceptions::Core::File::General_NotOpen();
    // The device's own mode: Qt's open makes an append write too, whatever the bits asked.
    if (!(mFile->openMode() & needed))
        throw needed == QIODevice::ReadOnly ? exceptions::Core::File::General_NotReadMode()
                                            : exceptions::Core::File::General_NotWriteMode();
}

Variant FileObject::fncRead(Args&& args) {
    const ActorStatusNotifier busy(context(), ContextStatus::FileAccess);
    checkAccess(QIODevice::ReadOnly);
    const qint64 asked = args.empty() ? -1 : args[0].toInteger();
    qint64 remaining = asked >= 0 ? asked : mFile->size();
    // What can come back is at most the rest of the file; more than a binary holds is refused
    // before anything is read.
    const qint64 expected = std::min(remaining, std::max<qint64>(0, mFile->size() - mFile->pos()));
    if (!binaryCanHold(0, static_cast<std::uint64_t>(expected)))
        throw beyondBinaryLimit(0, static_cast<std::uint64_t>(expected));
    QByteArray bytes;
    bytes.reserve(static_cast<int>(expected));
    QByteArray chunk;
    while (remaining > 0) {
        chunk = mFile->read(std::min(remaining, kChunk));
        if (chunk.size() < 1)
            break;
        // A file that grows while it is read may still pass the limit.
        if (!binaryCanHold(static_cast<std::uint64_t>(bytes.size()), static_cast<std::uint64_t>(chunk.size())))
            throw beyondBinaryLimit(static_cast<std::uint64_t>(bytes.size()), static_cast<std::uint64_t>(chunk.size()));
        bytes.append(chunk);
        if (chunk.size() == remaining)
            break;
        remaining -= chunk.size();
        context().processEventIfNecessary();
    }
    return Variant(Primitive::Binary(binary_t(std::move(bytes))));
}

Variant FileObject::fncReadLine(Args&&) {
    const ActorStatusNotifier busy(context(), ContextStatus::FileAccess);
    checkAccess(QIODevice::ReadOnly);
    if (mFile->atEnd())
        return Variant();
    return text(QString::fromUtf8(mFile->readLine()));
}

Variant FileObject::fncWrite(Args&& args) {
    const ActorStatusNotifier busy(context(), ContextStatus::FileAccess);
    checkAccess(QIODevice::WriteOnly);
    const binary_t bytes = StreamObject::writerParamToBinary(context(), std::move(args[0]).toPrimitive());
    const QByteArray& data = *bytes;
    // A device that takes fewer bytes than offered, or cannot pass them on to the disk, fails
    // the write; nothing after a short chunk is written, so the file has no gap.
    bool complete = true;
    for (qint64 done = 0; complete && done < data.size();) {
        const qint64 length = std::min<qint64>(kChunk, data.size() - done);
        complete = mFile->write(data.constData() + done, length) == length;
        done += length;
        context().processEventIfNecessary();
    }
    complete = mFile->flush() && complete;
    // A file being replaced then keeps its old bytes.
    mWriteFailed = mWriteFailed || !complete;
    return Variant(Primitive::Boolean(complete));
}

Variant FileObject::fncSeek(Args&& args) { return Variant(Primitive::Boolean(mFile->seek(args[0].toInteger()))); }

Variant FileObject::fncClose(Args&&) {
    const bool replaced = commitReplacement();
    mFile->close();
    if (!replaced)
        throw exceptions::Core::Stream::General_IOError();
    return Variant();
}

} // namespace jex::objects::core
