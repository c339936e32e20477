#pragma once

// The script class "JEX::Common::Core::Runtime": starts programs (without a shell: a program
// and its argument list) detached with events about their output and end, or waiting for
// their end; hands files and URLs to the desktop's associated programs; reads the
// environment, the user and the host name. Starting and opening pass the permission rule of
// the setting "security.file.level" and its confirmation dialog.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <QPointer>
#include <QProcess>
#include <QUrl>

#include <memory>
#include <vector>

namespace jex::objects::core {

class RuntimeObject : public Object {
public:
    RuntimeObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    // Leaves the started processes running, silent.
    ~RuntimeObject() override;

    void onCloning(IJEXObject& target) const override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

protected:
    // Whether the URL may be opened: false when the user refused; refusals by rule
    // (the level, a missing file, an executable) are exceptions.
    static bool checkUrl(ActorContext& context, const QUrl& url);

private:
    using Args = std::vector<Variant>;

    static bool openUrl(ActorContext& context, const QUrl& url);
    // `remember` in: offer the check box; out, on an accepted dialog: its final state.
    static bool showConfirmDialog(ActorContext& context, const QString& subject, bool& remember);

    Variant fncExec(Args&& args);
    static Variant fncGetEnv(ActorContext& context, Args&& args);
    static Variant fncShellLink(ActorContext& context, Args&& args);
    static Variant fncShellOpen(ActorContext& context, Args&& args);
    static Variant fncGetUserName(ActorContext& context, Args&& args);
    static Variant fncSyncExec(ActorContext& context, Args&& args);
    static Variant fncGetHostName(ActorContext& context, Args&& args);
    static Variant fncGetUuidV1(ActorContext& context, Args&& args);
    static Variant fncGetUuidV8(ActorContext& context, Args&& args);
    static Variant fncDeleteUuid(ActorContext& context, Args&& args);

    // The stored identifier of the arguments' name (empty when none is stored), with the
    // settings key and the crypt key it used.
    static QString getUuid(ActorContext& context, const Args& args, QString& key, string_t& cryptKey);

    void performOnFinished(QProcess* process, int exitCode, QProcess::ExitStatus status);
    void performOnReadyRead(QProcess* process);

    std::vector<QPointer<QProcess>> mProcesses;

    JEX_CORE_CLASS_GLUE(RuntimeObject)
};

} // namespace jex::objects::core
