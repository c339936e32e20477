#pragma once

// The installer's core as its scripts reach it under the name `installer`: the installer
// values, the mode, the packages and their selection, the automatic answers of message
// boxes, the registry functions and the installation log. Each package is a `component`.

#include "manifest.h"
#include "registry_functions.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace norvane::installer {

// A file of a package: its path below the target folder and whether it is a program.
struct PackageFile {
    QString path;
    bool executable = false;
};

class Component : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
public:
    Component(QString name, bool selected, bool forced, std::vector<PackageFile> files, QObject* parent);
    QString name() const { return mName; }
    bool selected() const { return mSelected || mForced; }
    void setSelected(bool selected) { mSelected = selected; }
    const std::vector<PackageFile>& files() const { return mFiles; }
    const std::vector<RecordedOperation>& operations() const { return mOperations; }
    // Each installation makes the operations afresh.
    void clearOperations() { mOperations.clear(); }

    // The package's own operations: its files copied into the target folder.
    Q_INVOKABLE void createOperations();
    Q_INVOKABLE void addOperation(const QString& operation, const QStringList& arguments);

signals:
    void loaded();

private:
    QString mName;
    bool mSelected;
    bool mForced;
    std::vector<PackageFile> mFiles;
    std::vector<RecordedOperation> mOperations;
};

class InstallerCore : public QObject {
    Q_OBJECT
public:
    InstallerCore(QHash<QString, QString> values, bool uninstaller, QObject* parent = nullptr);

    Q_INVOKABLE QString value(const QString& key, const QString& defaultValue = QString()) const;
    Q_INVOKABLE void setValue(const QString& key, const QString& value);
    Q_INVOKABLE bool containsValue(const QString& key) const { return mValues.contains(key); }
    // The text with every "@Key@" of an installer value replaced by the value.
    Q_INVOKABLE QString replaceVariables(const QString& text) const;

    Q_INVOKABLE bool isInstaller() const { return !mUninstaller; }
    Q_INVOKABLE bool isUninstaller() const { return mUninstaller; }
    Q_INVOKABLE bool hasAdminRights() const;
    Q_INVOKABLE bool fileExists(const QString& path) const;

    Q_INVOKABLE QObject* componentByName(const QString& name) const;
    Q_INVOKABLE void selectComponent(const QString& name);
    Q_INVOKABLE void deselectComponent(const QString& name);

    // A page built from a package's form, before a page of the wizard, or the form added to a
    // page of the wizard; false for a form or page that is not there.
    Q_INVOKABLE bool addWizardPage(QObject* component, const QString& form, int page);
    Q_INVOKABLE bool addWizardPageItem(QObject* component, const QString& form, int page);
    struct PageHooks {
        std::function<bool(const QString& form, int page)> addPage;
        std::function<bool(const QString& form, int page)> addItem;
    };
    void setPageHooks(PageHooks hooks) { mPageHooks = std::move(hooks); }

    // The answer a message box of this identifier gets without being shown.
    Q_INVOKABLE void setMessageBoxAutomaticAnswer(const QString& identifier, int button);
    bool hasAutomaticAnswer(const QString& identifier) const { return mAnswers.contains(identifier); }

    Q_INVOKABLE bool hasRegKey(const QString& key) const { return mRegistry.hasRegKey(key); }
    Q_INVOKABLE bool createRegKey(const QString& key) { return mRegistry.createRegKey(key); }
    Q_INVOKABLE bool deleteRegKey(const QString& key) { return mRegistry.deleteRegKey(key); }
    Q_INVOKABLE bool hasRegValue(const QString& key, const QString& valueName) const {
        return mRegistry.hasRegValue(key, valueName);
    }
    Q_INVOKABLE QVariant getRegValue(const QString& key, const QString& valueName) const {
        return mRegistry.getRegValue(key, valueName);
    }
    Q_INVOKABLE bool setRegValue(const QString& key, const QString& valueName, const QString& type,
                                 const QVariant& value) {
        return mRegistry.setRegValue(key, valueName, type, value);
    }

    // A line of the installation log.
    Q_INVOKABLE void log(const QString& line) const;
    // A line of the log that the terminal shows also without --verbose.
    void tell(const QString& line) const;
    const QStringList& logLines() const { return mLog; }
    // The lines told, for the wizard's last page.
    const QStringList& toldLines() const { return mTold; }
    // Drops the lines told from the index on (those of an installation that failed); the log
    // keeps them.
    void forgetToldLinesFrom(int index) { mTold = mTold.mid(0, index); }
    void setEcho(bool echo) { mEcho = echo; }

    Component* addComponent(QString name, bool selected, bool forced, std::vector<PackageFile> files);
    const std::vector<Component*>& components() const { return mComponents; }
    void announce(Component* component) { emit componentAdded(component); }

    // What this installation writes, for the maintenance tool; the registry functions record
    // into it from the moment the installation's mode is fixed.
    Manifest& manifest() { return mManifest; }
    void recordRegistryWrites(bool perUserClasses);

signals:
    void componentAdded(QObject* component);

private:
    QHash<QString, QString> mValues;
    bool mUninstaller;
    mutable QStringList mLog;
    mutable QStringList mTold;
    bool mEcho = false;
    QHash<QString, int> mAnswers;
    std::vector<Component*> mComponents;
    RegistryFunctions mRegistry;
    Manifest mManifest;
    PageHooks mPageHooks;
};

} // namespace norvane::installer
