#pragma once

// The installer's wizard: its default pages, the pages and page items that package scripts
// add from forms, and `gui`, through which the control script finds pages and presses the
// wizard's buttons. A hidden wizard that cannot go on from a page ends the run instead of
// waiting for a person who is not there.

#include <QObject>
#include <QString>
#include <QWizard>
#include <QWizardPage>

#include <functional>

class QLabel;
class QLineEdit;

namespace norvane::installer {

class InstallerCore;

class Page : public QWizardPage {
    Q_OBJECT
    Q_PROPERTY(bool complete READ isComplete)
public:
    using QWizardPage::QWizardPage;
    // Why the page last refused to go on; empty when it did not.
    const QString& refusal() const { return mRefusal; }
    // Why the page is not complete; empty when it is, or when it cannot say.
    virtual QString incompleteness() const { return QString(); }

protected:
    QString mRefusal;

signals:
    void entered();
};

class TargetDirectoryPage : public Page {
    Q_OBJECT
public:
    explicit TargetDirectoryPage(InstallerCore& core);
    bool isComplete() const override;
    QString incompleteness() const override;
    bool validatePage() override;
    void addItem(QWidget* item);

private:
    // Asks a person what becomes of the cut-off installation in `folder`: true to finish it;
    // false once it is cleared away, or when the person cancels.
    bool finishOrClear(const QString& folder, const QString& question);

    InstallerCore& mCore;
    QLineEdit* mField;
    QLabel* mReason;
};

class Wizard : public QWizard {
    Q_OBJECT
public:
    // The framework's page numbers that scripts name (`QInstaller`).
    enum FrameworkPage { Introduction = 0, TargetDirectory = 1, ReadyForInstallation = 5, PerformInstallation = 6,
                         InstallationFinished = 7 };

    // `perform` runs the installation or removal when its page is entered; an empty text
    // means success, else it is the error shown (or logged when hidden).
    Wizard(InstallerCore& core, std::function<QString()> perform);

    Page* addFormPage(const QString& form, int beforeFrameworkPage);
    bool addFormItem(const QString& form, int frameworkPage);
    Page* pageOf(int frameworkPage) const;
    Page* pageNamed(const QString& objectName) const;

    bool hidden() const { return mHidden; }
    void setHidden(bool hidden) { mHidden = hidden; }
    // Presses a button as a person would, once the current event is handled.
    void press(int button);
    // Ends the run: 0 when the installation or removal was done.
    int outcome() const { return mOutcome; }
    const QString& failure() const { return mFailure; }
    void fail(const QString& message);

signals:
    void pageEntered(const QString& objectName);

private:
    void entered(int id);
    // A person whose installation failed reads why and is back on the target folder page, to
    // choose another folder or leave; a hidden wizard, and a removal, end the run instead.
    void offerAnotherFolder(const QString& error);

    InstallerCore& mCore;
    std::function<QString()> mPerform;
    bool mHidden = false;
    bool mDone = false;
    int mOutcome = 1;
    QString mFailure;
    int mFormPages = 0;
};

class Gui : public QObject {
    Q_OBJECT
public:
    explicit Gui(Wizard& wizard) : QObject(&wizard), mWizard(wizard) {}
    Q_INVOKABLE QObject* pageById(int id) const { return mWizard.pageOf(id); }
    Q_INVOKABLE QObject* pageByObjectName(const QString& name) const { return mWizard.pageNamed(name); }
    Q_INVOKABLE QObject* pageWidgetByObjectName(const QString& name) const { return mWizard.pageNamed(name); }
    Q_INVOKABLE QObject* currentPageWidget() const { return mWizard.currentPage(); }
    Q_INVOKABLE QObject* findChild(QObject* parent, const QString& name) const;
    Q_INVOKABLE void clickButton(int button) { mWizard.press(button); }
    Q_INVOKABLE void rejectWithoutPrompt();
    Q_INVOKABLE void setVisible(bool visible) { mWizard.setHidden(!visible); }

private:
    Wizard& mWizard;
};

} // namespace norvane::installer
