#pragma once

// The script class "JEX::IDE::DebugBrowser": runs the program under debug as a second runtime
// process, the running executable started again with the argument list a script gives, and
// tells the script of the program's end ("Terminate" with its "exitCode"). The child gets a
// fresh login token in its environment, which the process's debug client answers with. The
// child's output goes straight to this process's own output. Starting and stopping never wait:
// a start that fails, and every end, is told by "Terminate"; a program that ignores the request
// to close is killed when the grace time has passed.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/symbol.h>

#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

namespace jex::objects::ide {

class DebugBrowserObject : public core::Object {
public:
    DebugBrowserObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // A program still running is asked to close and killed after the grace time; its end
    // reaches no script.
    ~DebugBrowserObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // False when a program of this object is already starting or running, or when the start
    // failed at once; a start that fails later ends in "Terminate".
    bool browserStart();
    void browserStop();
    bool isRunning() const;

    const QStringList& parameter() const { return mParameter; }
    void setParameter(const QStringList& parameter) { mParameter = parameter; }
    void setParameter(QStringList&& parameter) { mParameter = std::move(parameter); }

    // How long a program asked to close may take before it is killed (2 s unless changed): one
    // that can take the request ends within that, and one stuck in a call that does not return
    // is ended all the same.
    void setStopGrace(std::chrono::milliseconds grace) { mStopGrace = grace; }

    void onCloning(IJEXObject& target) const override;

protected:
    Variant fncSetParameter(std::vector<Variant>&& args);
    Variant fncStart(std::vector<Variant>&& args);
    Variant fncStop(std::vector<Variant>&& args);

private:
    void onStateChanged(QProcess::ProcessState state);

    QStringList mParameter;
    std::unique_ptr<QProcess> mProcess;
    QTimer mKillTimer;
    std::chrono::milliseconds mStopGrace{2000};
    // The program was killed after the grace.
    bool mKilled = false;

    JEX_CORE_CLASS_GLUE(DebugBrowserObject)
};

} // namespace jex::objects::ide
