#pragma once

// The script class "JEX::Common::Core::FileSystem": the scripts' access to the local disk
// through virtual paths. Every path resolves inside one root (the user's public root, or the
// private root of the application's origin) or inside a folder the user agreed to mount; only
// the file dialogs hand out real paths. Other class libraries map paths with mapPath.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/file_system_mounter.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>
#include <jex/types/virtual_path.h>

#include <QDir>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace jex::objects::core {

namespace constants {

// The script enumeration MessageFlags: which boxes the changing members leave out.
enum class MessageFlags : std::int64_t { None = 0, NOCONFIRM = 1, NOERRORUI = 2 };

} // namespace constants

class FileSystemObject : public Object {
public:
    enum RootMode : std::int64_t { PUBLIC_ROOT = 0, PRIVATE_ROOT = 1 };

    FileSystemObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~FileSystemObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The real path, in native separators, of a virtual path taken from the current folder:
    // inside the root or a mounted folder. Empty when a symbolic link on the way leads out of
    // it. Never throws.
    QString mapPath(const QString& vpath) const;

    // The text of a path argument: FileSystem General_IncorrectPath when it holds a NUL, which
    // would end the name where the disk reads it, after every check made on the whole text.
    static QString pathText(const Variant& path);

private:
    using Args = std::vector<Variant>;
    using MessageFlags = constants::MessageFlags;

    // mapPath for the script members: FileSystem General_IncorrectPath when it gives nothing.
    QString realPath(const Variant& vpath) const;
    // What keeps the real path from being made: words on a name of it that is longer than the
    // disk takes; empty when every name fits.
    static QString overlongNameIn(const QString& real);
    static MessageFlags flagsOf(const Args& args, std::size_t index);

    // Roots, the current folder and path texts.
    Variant constructor(Args&& args);
    Variant fncChangeFolder(Args&& args);
    Variant fncMakePath(Args&& args) const;
    Variant fncMapPath(Args&& args) const;

    // Queries and opening.
    Variant fncExists(Args&& args) const;
    Variant fncIsFile(Args&& args) const;
    Variant fncIsFolder(Args&& args) const;
    Variant fncFindFiles(Args&& args);
    Variant fncGetFileInfo(Args&& args) const;
    Variant fncGetVolumeInfo(Args&& args) const;
    Variant fncGetLength(Args&& args) const;
    Variant fncOpen(Args&& args);

    // Mounting.
    Variant fncMount(Args&& args);
    Variant fncUnmount(Args&& args);
    Variant fncGetMountList(Args&& args) const;
    // The per-user settings key of the remembered answer for a mount point of this origin.
    QString mountKey(const VirtualPath& path) const;
    // The "Security Warning" box; true for OK. `remember` asks for the check box and returns
    // its state; `folder` may be changed by the user.
    bool showMountConfirm(const QString& url, const QString& purpose, QDir& folder, bool& remember) const;
    // 0 a folder that may be mounted, 1 not an accessible folder, 2 a system folder.
    int checkMountDir(const QString& path) const;
    // The warnings of a refused folder (checkMountDir 1 or 2).
    void showMountDirWarning(int refusal, const QString& path) const;

    // Changes on disk.
    Variant fncCreateFolder(Args&& args);
    Variant fncDeleteFile(Args&& args);
    Variant fncCopy(Args&& args);
    Variant fncRename(Args&& args);
    bool showConfirm(const QString& message, MessageFlags flags, const QString& detail, const QString& title) const;
    // `why`, when given, follows the detail: what made the change fail.
    void showError(const QString& message, MessageFlags flags, const QString& detail,
                   const QString& why = QString()) const;
    static void removeLastSeparator(QString& path);
    // The mapped source and destination of copy and rename, without their last separators.
    std::pair<QString, QString> sourceAndDestination(const Args& args) const;
    // Asks before an existing entry is replaced; false when refused.
    bool confirmReplace(const QString& path, MessageFlags flags) const;
    bool checkDestAndCreateDir(const QString& dest, MessageFlags flags) const;
    bool copyDirectory(const QString& source, QString destination, bool exact, MessageFlags flags) const;

    // The static members: dialogs, temporary files and icons.
    static Variant fncFolderDialog(ActorContext& context, Args&& args);
    static Variant fncOpenDialog(ActorContext& context, Args&& args);
    static Variant fncOpenDialogMulti(ActorContext& context, Args&& args);
    static Variant fncSaveDialog(ActorContext& context, Args&& args);
    static Variant fncCreateTempFile(ActorContext& context, Args&& args);
    static Variant fncGetFileIcon(ActorContext& context, Args&& args);

    std::int64_t mRootMode = 0;
    FileSystemMounter mMounter;

    JEX_CORE_CLASS_GLUE(FileSystemObject)
};

} // namespace jex::objects::core
