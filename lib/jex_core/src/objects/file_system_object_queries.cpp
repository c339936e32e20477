// The file system's members that look at the disk without changing it, and open: tests of a
// path, listings through the mounts, the file and volume records, the hidden length query.

#include <jex_core/objects/file_system_object.h>

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/file_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/property.h>

#include <QFileInfo>
#include <QStorageInfo>

#include <utility>

namespace jex::objects::core {

namespace {

// A record whose fields are appended in order, each a named child object.
class RecordFields {
public:
    explicit RecordFields(ActorContext& context) : mRecord(context.makeRecordObject()) {}

    template <std::size_t N>
    RecordFields& add(const char16_t (&name)[N], Reference::Local<IJEXObject>&& value) {
        const symbol_t field = sym(name);
        value->_setName(field);
        mRecord->appendChild(value, field, Handle::Id());
        return *this;
    }

    Variant result() { return Variant(std::move(mRecord)); }

private:
    Reference::Local<IJEXObject> mRecord;
};

} // namespace

Variant FileSystemObject::fncExists(Args&& args) const {
    return Variant(Primitive::Boolean(QFileInfo::exists(realPath(args[0]))));
}

Variant FileSystemObject::fncIsFile(Args&& args) const {
    return Variant(Primitive::Boolean(QFileInfo(realPath(args[0])).isFile()));
}

Variant FileSystemObject::fncIsFolder(Args&& args) const {
    return Variant(Primitive::Boolean(QFileInfo(realPath(args[0])).isDir()));
}

Variant FileSystemObject::fncFindFiles(Args&& args) {
    const QString pattern = args.empty() ? QString() : pathText(args[0]);
    const std::int64_t type = args.size() > 1 ? args[1].toInteger() : 3;
    // From the virtual root, whatever the current folder is.
    const std::vector<FileSystemMounter::Entry> found = mMounter.findFiles(
        VirtualPath(string_t(pattern)), FileSystemMounter::FindTarget(static_cast<std::uint32_t>(type & 3)));
    Reference::Local<IJEXArrayHolder> names = context().makeStringArrayObject(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        names->getArrayItemAt(i)->property(sym(u"value"), -1).set(Variant(Primitive::String(string_t(found[i].first))),
                                                                  false);
    return Variant(Reference::Local<IJEXObject>(std::move(names)));
}

Variant FileSystemObject::fncGetFileInfo(Args&& args) const {
    const QFileInfo info(realPath(args[0]));
    if (!info.exists())
        throw exceptions::Core::FileSystem::General_FileNotFound();
    ActorContext& c = context();
    const auto number = [&c](bool flag) { return c.makeNumberObject(flag ? 1.0 : 0.0); };
    return RecordFields(c)
        .add(u"creationTime", c.makeDateObject(date_t(info.birthTime())))
        .add(u"lastAccesTime", c.makeDateObject(date_t(info.lastRead())))
        .add(u"lastWriteTime", c.makeDateObject(date_t(info.lastModified())))
        .add(u"baseName", c.makeStringObject(string_t(info.baseName())))
        .add(u"fullBaseName", c.makeStringObject(string_t(info.completeBaseName())))
        .add(u"suffix", c.makeStringObject(string_t(info.suffix())))
        .add(u"fileName", c.makeStringObject(string_t(info.fileName())))
        .add(u"bundleName", c.makeStringObject(string_t(info.bundleName())))
        .add(u"absoluteFilePath", c.makeStringObject(string_t(QDir::toNativeSeparators(info.absoluteFilePath()))))
        .add(u"isWritable", number(info.isWritable()))
        .add(u"isReadble", number(info.isReadable()))
        .add(u"isHidden", number(info.isHidden()))
        .add(u"length", c.makeNumberObject(static_cast<double>(info.size())))
        .result();
}

Variant FileSystemObject::fncGetVolumeInfo(Args&& args) const {
    const QStorageInfo volume(args.empty() ? mMounter.rootDir().absolutePath()
                                           : QDir::fromNativeSeparators(realPath(args[0])));
    ActorContext& c = context();
    return RecordFields(c)
        .add(u"volumeName", c.makeStringObject(string_t(volume.name())))
        .add(u"volumePath", c.makeStringObject(string_t(QDir::toNativeSeparators(volume.rootPath()))))
        .add(u"fileSystemName", c.makeStringObject(string_t(QString::fromUtf8(volume.fileSystemType()))))
        .add(u"totalSpace", c.makeNumberObject(static_cast<double>(volume.bytesTotal())))
        .add(u"freeSpace", c.makeNumberObject(static_cast<double>(volume.bytesAvailable())))
        .result();
}

Variant FileSystemObject::fncGetLength(Args&& args) const {
    // Every text is a virtual path: a real drive path would open the whole disk.
    const QFileInfo info(realPath(args[0]));
    return Variant(Primitive::Integer(info.exists() ? info.size() : -1));
}

Variant FileSystemObject::fncOpen(Args&& args) {
    const QString real = realPath(args[0]);
    // Such a file can be neither made nor found: it would open nothing, or fail only at close.
    if (const QString overlong = overlongNameIn(real); !overlong.isEmpty())
        throw exceptions::Core::FileSystem::General_IncorrectPath(string_t(overlong));
    const QString fileName = args[0].toQString();
    const QIODevice::OpenMode mode(static_cast<int>(args[1].toInteger()));
    const Class& cls = Class::getClassFromSpec(context(), FileObject::spec());
    return Variant(Reference::Local<IJEXObject>(
        Reference::Local<FileObject>::make(context(), cls, symbol_t(), fileName, real, mode, false)));
}

} // namespace jex::objects::core
