// The file system's roots and virtual paths: the root chosen by the script constructor, the
// mapping of virtual paths onto the disk, the current folder and the pure path texts.

#include <jex_core/objects/file_system_object.h>

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/file_system_manager.h>

#include <jex/files/file_names.h>
#include <jex/types/host_locator.h>

#include <utility>

namespace jex::objects::core {

FileSystemObject::FileSystemObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

FileSystemObject::~FileSystemObject() = default;

QString FileSystemObject::mapPath(const QString& vpath) const { return mMounter.mapPath(vpath); }

QString FileSystemObject::pathText(const Variant& path) {
    QString text = path.toQString();
    if (text.contains(QChar::Null))
        throw exceptions::Core::FileSystem::General_IncorrectPath();
    return text;
}

QString FileSystemObject::realPath(const Variant& vpath) const {
    QString real = mMounter.mapPath(pathText(vpath));
    if (real.isEmpty())
        throw exceptions::Core::FileSystem::General_IncorrectPath();
    return real;
}

QString FileSystemObject::overlongNameIn(const QString& real) {
    const std::optional<files::OverlongName> overlong = files::overlongName(real);
    if (!overlong)
        return QString();
    return QStringLiteral("a name of %1 bytes is longer than the disk takes (%2 bytes)")
        .arg(overlong->bytes)
        .arg(overlong->limit);
}

FileSystemObject::MessageFlags FileSystemObject::flagsOf(const Args& args, std::size_t index) {
    return args.size() > index ? MessageFlags(args[index].toInteger()) : MessageFlags::None;
}

Variant FileSystemObject::constructor(Args&& args) {
    if (!args.empty())
        mRootMode = args[0].toInteger();
    FileSystemManager& manager = context().fileSystemManager();
    // Only PRIVATE_ROOT selects the origin's own root; every other value the public one.
    const string_t root = mRootMode == PRIVATE_ROOT
                              ? manager.queryPrivateRootPath(HostLocator(context().getSourceURL()))
                              : manager.queryPublicRootPath();
    mMounter.setRootDir(QDir(root.q_str()));
    return Variant();
}

Variant FileSystemObject::fncChangeFolder(Args&& args) {
    return Variant(Primitive::Boolean(mMounter.setCurrent(pathText(args[0]))));
}

Variant FileSystemObject::fncMapPath(Args&& args) const {
    return Variant(Primitive::String(string_t(realPath(args[0]))));
}

Variant FileSystemObject::fncMakePath(Args&& args) const {
    QString text;
    for (const Variant& part : args)
        text += QLatin1Char('/') + part.toQString();
    const QString first = args[0].toQString();
    const bool relative = !first.isEmpty() && first[0] != QLatin1Char('/');
    QString made = VirtualPath(string_t(text)).toString().q_str();
    if (relative)
        made.remove(0, 1);
    return Variant(Primitive::String(string_t(std::move(made))));
}

} // namespace jex::objects::core
