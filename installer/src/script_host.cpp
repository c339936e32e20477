#include "script_host.h"

#include "installer_core.h"
#include "wizard.h"

#include <QMessageBox>
#include <QQmlEngine>
#include <QSysInfo>
#include <QWizard>

namespace norvane::installer {

namespace {

QJSValue numbers(QJSEngine& engine, std::initializer_list<std::pair<const char*, int>> table) {
    QJSValue object = engine.newObject();
    for (const auto& [name, value] : table)
        object.setProperty(QString::fromLatin1(name), value);
    return object;
}

} // namespace

ScriptHost::Script ScriptHost::makeScript(const QString& fileName, Component* component) {
    Script script{std::make_unique<QJSEngine>(), QJSValue(), fileName};
    QJSEngine& engine = *script.engine;
    engine.installExtensions(QJSEngine::TranslationExtension);
    QJSValue global = engine.globalObject();
    // The objects stay the program's: an engine's collector never deletes them.
    for (QObject* shared : {static_cast<QObject*>(&mCore), static_cast<QObject*>(&mGui),
                            static_cast<QObject*>(component)})
        if (shared)
            QQmlEngine::setObjectOwnership(shared, QQmlEngine::CppOwnership);
    const QJSValue installer = engine.newQObject(&mCore);
    global.setProperty(QStringLiteral("installer"), installer);
    global.setProperty(QStringLiteral("gui"), engine.newQObject(&mGui));
    if (component)
        global.setProperty(QStringLiteral("component"), engine.newQObject(component));
    global.setProperty(QStringLiteral("print"),
                       engine.evaluate(QStringLiteral("(function (installer) { return function () {"
                                                      " installer.log(Array.prototype.join.call(arguments, ' ')); }; })"))
                           .call({installer}));
    QJSValue systemInfo = engine.newObject();
    systemInfo.setProperty(QStringLiteral("kernelType"), QSysInfo::kernelType());
    systemInfo.setProperty(QStringLiteral("productType"), QSysInfo::productType());
    systemInfo.setProperty(QStringLiteral("currentCpuArchitecture"), QSysInfo::currentCpuArchitecture());
    global.setProperty(QStringLiteral("systemInfo"), systemInfo);
    global.setProperty(QStringLiteral("QInstaller"),
                       numbers(engine, {{"Introduction", Wizard::Introduction},
                                        {"TargetDirectory", Wizard::TargetDirectory},
                                        {"ReadyForInstallation", Wizard::ReadyForInstallation},
                                        {"PerformInstallation", Wizard::PerformInstallation},
                                        {"InstallationFinished", Wizard::InstallationFinished}}));
    global.setProperty(QStringLiteral("buttons"),
                       numbers(engine, {{"NextButton", QWizard::NextButton},
                                        {"CommitButton", QWizard::CommitButton},
                                        {"FinishButton", QWizard::FinishButton},
                                        {"CancelButton", QWizard::CancelButton}}));
    global.setProperty(QStringLiteral("QMessageBox"),
                       numbers(engine, {{"Ok", QMessageBox::Ok}, {"Cancel", QMessageBox::Cancel},
                                        {"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}}));
    return script;
}

QString ScriptHost::errorOf(const Script& script, QJSValue value) const {
    return QStringLiteral("error in the script \"%1\" at line %2: %3")
        .arg(script.fileName)
        .arg(value.property(QStringLiteral("lineNumber")).toInt())
        .arg(value.toString());
}

QString ScriptHost::run(Script& script, const QString& source, const QString& constructor) {
    const QJSValue result = script.engine->evaluate(source, script.fileName);
    if (result.isError())
        return errorOf(script, result);
    QJSValue type = script.engine->globalObject().property(constructor);
    if (!type.isCallable())
        return QStringLiteral("the script \"%1\" defines no %2").arg(script.fileName, constructor);
    script.instance = type.callAsConstructor();
    if (script.instance.isError())
        return errorOf(script, script.instance);
    return QString();
}

QString ScriptHost::loadControlScript(const QString& fileName, const QString& source) {
    mControl = makeScript(fileName, nullptr);
    return run(mControl, source, QStringLiteral("Controller"));
}

QString ScriptHost::loadComponentScript(Component* component, const QString& fileName, const QString& source) {
    Script& script = mComponents[component] = makeScript(fileName, component);
    return run(script, source, QStringLiteral("Component"));
}

void ScriptHost::callControl(const QString& function) {
    if (!mControl.engine)
        return;
    QJSValue callback = mControl.instance.property(function);
    if (!callback.isCallable())
        return;
    const QJSValue result = callback.callWithInstance(mControl.instance);
    if (result.isError())
        mCore.log(QStringLiteral("*** ") + errorOf(mControl, result));
}

QString ScriptHost::createOperations(Component* component) {
    const auto found = mComponents.find(component);
    if (found == mComponents.end()) {
        component->createOperations();
        return QString();
    }
    Script& script = found->second;
    QJSValue hook = script.instance.property(QStringLiteral("createOperations"));
    if (!hook.isCallable()) {
        component->createOperations();
        return QString();
    }
    const QJSValue result = hook.callWithInstance(script.instance);
    return result.isError() ? errorOf(script, result) : QString();
}

} // namespace norvane::installer
