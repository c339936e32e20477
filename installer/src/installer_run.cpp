#include "installer_run.h"

#include "installation_lock.h"
#include "payload.h"
#include "removal.h"

#include <merrow/registry.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QTextStream>

namespace norvane::installer {

namespace {

// The failure's line, begun with the program's name.
int failed(const StartRequest& request, const QString& message) {
    QTextStream(stderr) << request.program << ": " << message << Qt::endl;
    return 1;
}

void takeConfiguration(InstallerCore& core, const QJsonObject& configuration) {
    core.setValue(QStringLiteral("ProductName"), configuration.value("Name").toString());
    core.setValue(QStringLiteral("ProductVersion"), configuration.value("Version").toString());
    core.setValue(QStringLiteral("Title"), configuration.value("Title").toString());
    core.setValue(QStringLiteral("Publisher"), configuration.value("Publisher").toString());
    core.setValue(QStringLiteral("Url"), configuration.value("ProductUrl").toString());
    if (!core.containsValue(QStringLiteral("TargetDir")))
        core.setValue(QStringLiteral("TargetDir"), core.replaceVariables(configuration.value("TargetDir").toString()));
}

} // namespace

Session::Session(const StartRequest& request, const QString& program)
    : mRequest(request), mProgram(program), mCore(request.values, request.uninstaller) {
    mCore.setEcho(request.verbose);
    // What the registry says of a writer's lock it takes over or waits for reaches the person.
    registry::setNotices([this](const QString& line) { mCore.tell(line); });
}

Session::~Session() { registry::setNotices({}); }

QString Session::perform() {
    const InstallationLock lock([this](const QString& line) { mCore.tell(line); });
    if (!lock.refusal().isEmpty())
        return lock.refusal();
    // A registry's lock that cannot be taken would stop the run halfway: it ends before it
    // changes anything. (The user's registry, and the machine's beside the folder.)
    const QString folder = mRequest.uninstaller ? QFileInfo(mProgram).absolutePath()
                                                : QDir::cleanPath(mCore.value(QStringLiteral("TargetDir")));
    QStringList registries{registry::storeFile(registry::Root::CurrentUser)};
    if (QDir::isAbsolutePath(folder))
        registries << registry::machineStoreFile(machineRegistryOf(folder));
    for (const QString& file : registries)
        if (const QString refusal = registry::lockRefusal(file); !refusal.isEmpty())
            return refusal + QStringLiteral("; nothing was changed");
    if (mRequest.uninstaller)
        return uninstall(mCore, QFileInfo(mProgram).absolutePath());
    // A failed installation undid what it wrote; what it noted for the record and the last page
    // goes too, so that another folder is installed into as if it came first.
    const Manifest noted = mCore.manifest();
    const int told = mCore.toldLines().size();
    const QString error =
        install(mCore, *mArchive, [this](Component* component) { return mScripts->createOperations(component); });
    if (!error.isEmpty()) {
        mCore.manifest() = noted;
        mCore.forgetToldLinesFrom(told);
        useMachineRegistryOf(mDefaultTarget);
    }
    return error;
}

void Session::translate() {
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    for (const QJsonValue& item : mArchive->configuration().value("packages").toArray()) {
        QByteArray bytes =
            mArchive->bytes(QStringLiteral("packages/%1/%2.qm").arg(item.toObject().value("name").toString(), language));
        if (bytes.isEmpty())
            continue;
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()))
            continue;
        QCoreApplication::installTranslator(translator.get());
        mTranslations.emplace_back(std::move(bytes), std::move(translator));
    }
}

QString Session::prepare() {
    QString controlScript;
    QString controlName = QStringLiteral("control_script_qs.qs");
    if (mRequest.uninstaller) {
        const QString folder = QFileInfo(mProgram).absolutePath();
        // An installation, or what a cut-off installation or removal left: its record names it.
        const FolderRecord found = recordIn(folder);
        const Manifest& installed = found.manifest;
        if (found.state == FolderRecord::None)
            return QStringLiteral("\"%1\" holds no installation of Norvane KQ").arg(folder);
        takeConfiguration(mCore, QJsonObject::fromVariantMap(installed.configuration));
        mCore.setValue(QStringLiteral("TargetDir"), folder);
        controlScript = installed.controlScript;
    } else {
        const std::optional<QByteArray> payload = readPayload(mProgram);
        if (!payload)
            return QStringLiteral("this program carries no packages to install");
        mArchive.emplace(*payload);
        if (!mArchive->open())
            return QStringLiteral("the packages this program carries are damaged");
        const QJsonObject configuration = mArchive->configuration();
        takeConfiguration(mCore, configuration);
        translate();
        // An earlier installation for all users is looked for where one goes by default.
        mDefaultTarget = mCore.replaceVariables(configuration.value("TargetDir").toString());
        useMachineRegistryOf(mDefaultTarget);
        controlName = configuration.value("ControlScript").toString();
        controlScript = mArchive->text(controlName);
        mCore.manifest().configuration = configuration.toVariantMap();
        mCore.manifest().controlScript = controlScript;
    }

    mWizard = std::make_unique<Wizard>(mCore, [this] { return perform(); });
    mGui = new Gui(*mWizard);
    Wizard* wizard = mWizard.get();
    mCore.setPageHooks({[wizard](const QString& form, int page) { return wizard->addFormPage(form, page) != nullptr; },
                        [wizard](const QString& form, int page) { return wizard->addFormItem(form, page); }});
    mScripts = std::make_unique<ScriptHost>(mCore, *mGui);
    if (!controlScript.isEmpty()) {
        const QString error = mScripts->loadControlScript(controlName, controlScript);
        if (!error.isEmpty())
            return error;
    }
    if (mArchive) {
        for (const QJsonValue& item : mArchive->configuration().value("packages").toArray()) {
            const QJsonObject package = item.toObject();
            const QString name = package.value("name").toString();
            Component* component =
                mCore.addComponent(name, package.value("default").toBool(), package.value("forced").toBool(),
                                   mArchive->files(name));
            mCore.announce(component);
            const QString script = package.value("script").toString();
            if (!script.isEmpty()) {
                const QString path = QStringLiteral("packages/%1/%2").arg(name, script);
                const QString error = mScripts->loadComponentScript(component, path, mArchive->text(path));
                if (!error.isEmpty())
                    return error;
            }
            emit component->loaded();
        }
    }
    ScriptHost* scripts = mScripts.get();
    QObject::connect(wizard, &Wizard::pageEntered, wizard,
                     [scripts](const QString& page) { scripts->callControl(page + QStringLiteral("Callback")); });
    return QString();
}

void Session::start() {
    QObject::connect(mWizard.get(), &QWizard::finished, qApp, [this] {
        mEnded = true;
        // Only the loop of exec is ended: a quit asked for while none runs would end the next
        // dialog's loop at once.
        if (mLooping)
            QCoreApplication::quit();
    });
    mWizard->restart();
    if (!mWizard->hidden()) {
        mWizard->show();
        // Without a window manager nothing else gives the new window the keyboard: the keys
        // would go nowhere until the wizard was clicked.
        mWizard->raise();
        mWizard->activateWindow();
    }
}

int Session::exec() {
    // A wizard that ended before the loop ran would leave the loop nothing to end it.
    if (!mEnded) {
        mLooping = true;
        QApplication::exec();
        mLooping = false;
    }
    if (mWizard->outcome() != 0) {
        // The wizard's own Cancel, said as what the program was doing.
        const QString ended =
            mRequest.uninstaller ? QStringLiteral("the removal was cancelled") : QStringLiteral("the installation was ended");
        return failed(mRequest, mWizard->failure().isEmpty() ? ended : mWizard->failure());
    }
    return 0;
}

int run(const StartRequest& request) {
    Session session(request, QCoreApplication::applicationFilePath());
    const QString error = session.prepare();
    if (!error.isEmpty())
        return failed(request, error);
    session.start();
    return session.exec();
}

} // namespace norvane::installer
