#include "installer_core.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

#include <unistd.h>

namespace norvane::installer {

Component::Component(QString name, bool selected, bool forced, std::vector<PackageFile> files, QObject* parent)
    : QObject(parent), mName(std::move(name)), mSelected(selected), mForced(forced), mFiles(std::move(files)) {}

void Component::createOperations() {
    for (const PackageFile& file : mFiles)
        mOperations.push_back({QStringLiteral("Extract"), {mName, file.path}});
}

void Component::addOperation(const QString& operation, const QStringList& arguments) {
    mOperations.push_back({operation, arguments});
}

InstallerCore::InstallerCore(QHash<QString, QString> values, bool uninstaller, QObject* parent)
    : QObject(parent), mValues(std::move(values)), mUninstaller(uninstaller),
      mRegistry([this](const QString& line) { log(line); }) {
    const QString home = QDir::homePath();
    // Programs for all users go under /opt, a user's own under ~/.local/opt, as the file
    // system hierarchy keeps add-on software. A value given on the command line wins.
    const QHash<QString, QString> predefined{
        {QStringLiteral("ApplicationsDir"), QStringLiteral("/opt")},
        {QStringLiteral("UserApplicationsDir"), home + QStringLiteral("/.local/opt")},
        {QStringLiteral("HomeDir"), home},
        // The user's data folder: desktop entries and file types are registered below it.
        {QStringLiteral("UserDataDir"), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)},
        {QStringLiteral("InstallerDirPath"), QCoreApplication::applicationDirPath()},
        {QStringLiteral("InstallerFilePath"), QCoreApplication::applicationFilePath()},
    };
    for (auto it = predefined.begin(); it != predefined.end(); ++it)
        if (!mValues.contains(it.key()))
            mValues.insert(it.key(), it.value());
    if (mValues.contains(QStringLiteral("CustomTargetDir")))
        log(QStringLiteral("CommandLine : Destination = ") + mValues.value(QStringLiteral("CustomTargetDir")));
}

QString InstallerCore::value(const QString& key, const QString& defaultValue) const {
    return mValues.value(key, defaultValue);
}

void InstallerCore::setValue(const QString& key, const QString& value) { mValues.insert(key, value); }

QString InstallerCore::replaceVariables(const QString& text) const {
    static const QRegularExpression variable(QStringLiteral("@([A-Za-z_][A-Za-z0-9_]*)@"));
    QString result;
    int from = 0;
    for (auto it = variable.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(from, match.capturedStart() - from);
        result += mValues.contains(match.captured(1)) ? mValues.value(match.captured(1)) : match.captured(0);
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

bool InstallerCore::hasAdminRights() const { return ::geteuid() == 0; }

bool InstallerCore::fileExists(const QString& path) const { return QFileInfo::exists(path); }

QObject* InstallerCore::componentByName(const QString& name) const {
    for (Component* component : mComponents)
        if (component->name() == name)
            return component;
    return nullptr;
}

void InstallerCore::selectComponent(const QString& name) {
    if (auto* component = static_cast<Component*>(componentByName(name)))
        component->setSelected(true);
}

void InstallerCore::deselectComponent(const QString& name) {
    if (auto* component = static_cast<Component*>(componentByName(name)))
        component->setSelected(false);
}

bool InstallerCore::addWizardPage(QObject*, const QString& form, int page) {
    return mPageHooks.addPage && mPageHooks.addPage(form, page);
}

bool InstallerCore::addWizardPageItem(QObject*, const QString& form, int page) {
    return mPageHooks.addItem && mPageHooks.addItem(form, page);
}

void InstallerCore::setMessageBoxAutomaticAnswer(const QString& identifier, int button) {
    mAnswers.insert(identifier, button);
}

void InstallerCore::log(const QString& line) const {
    mLog << line;
    if (mEcho)
        QTextStream(stdout) << line << Qt::endl;
}

void InstallerCore::tell(const QString& line) const {
    mLog << line;
    mTold << line;
    QTextStream(stdout) << line << Qt::endl;
}

Component* InstallerCore::addComponent(QString name, bool selected, bool forced, std::vector<PackageFile> files) {
    auto* component = new Component(std::move(name), selected, forced, std::move(files), this);
    mComponents.push_back(component);
    return component;
}

void InstallerCore::recordRegistryWrites(bool perUserClasses) {
    mRegistry.setPerUserClasses(perUserClasses);
    RegistryFunctions::Recorder recorder;
    recorder.createdKey = [this](registry::Root root, const QString& key) {
        mManifest.keys.push_back({root, key, QString()});
    };
    recorder.setValue = [this](registry::Root root, const QString& key, const QString& name) {
        const RegistryEntry entry{root, key, name};
        for (const RegistryEntry& created : mManifest.keys)
            if (created.root == root && (key == created.key || key.startsWith(created.key + QLatin1Char('\\'))))
                return; // goes with the key
        if (std::find(mManifest.registryValues.begin(), mManifest.registryValues.end(), entry) ==
            mManifest.registryValues.end())
            mManifest.registryValues.push_back(entry);
    };
    mRegistry.setRecorder(std::move(recorder));
}

} // namespace norvane::installer
