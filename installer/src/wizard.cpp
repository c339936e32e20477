#include "wizard.h"

#include "forms.h"
#include "installation.h"
#include "installation_lock.h"
#include "installer_core.h"
#include "operations.h"
#include "target_folder.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace norvane::installer {

namespace {

const QString kProduct = QStringLiteral("Norvane KQ");

int idOf(int frameworkPage) { return (frameworkPage + 1) * 100; }

Page* textPage(const char* objectName, const QString& title, const QString& text) {
    auto* page = new Page;
    page->setObjectName(QString::fromLatin1(objectName));
    page->setTitle(title);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("MessageLabel"));
    label->setWordWrap(true);
    layout->addWidget(label);
    return page;
}

// The maintenance tool's start page: what it may do; only the removal is built here.
class IntroductionPage : public Page {
public:
    explicit IntroductionPage(bool uninstaller) {
        setObjectName(QStringLiteral("IntroductionPage"));
        setTitle(QStringLiteral("Setup - ") + kProduct);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(uninstaller ? QStringLiteral("Welcome to the %1 Maintenance Tool.").arg(kProduct)
                                             : QStringLiteral("Welcome to the %1 Setup Wizard.").arg(kProduct));
        label->setObjectName(QStringLiteral("MessageLabel"));
        layout->addWidget(label);
        if (!uninstaller)
            return;
        for (auto [name, text] : {std::pair{"PackageManagerRadioButton", "Add or remove components"},
                                  std::pair{"UpdaterRadioButton", "Update components"},
                                  std::pair{"UninstallerRadioButton", "Remove all components"}}) {
            auto* button = new QRadioButton(QString::fromLatin1(text));
            button->setObjectName(QString::fromLatin1(name));
            layout->addWidget(button);
        }
        mRemoval = findChild<QRadioButton*>(QStringLiteral("UninstallerRadioButton"));
        mRemoval->setChecked(true);
    }
    bool validatePage() override { return !mRemoval || mRemoval->isChecked(); }

private:
    QRadioButton* mRemoval = nullptr;
};

// The text with its control characters written as escapes, so that a message shows them.
QString visibleControls(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n': shown += QLatin1String("\\n"); break;
        case '\r': shown += QLatin1String("\\r"); break;
        case '\t': shown += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                shown += c;
        }
    }
    return shown;
}

} // namespace

TargetDirectoryPage::TargetDirectoryPage(InstallerCore& core) : mCore(core) {
    setObjectName(QStringLiteral("TargetDirectoryPage"));
    setTitle(QStringLiteral("Installation Folder"));
    setSubTitle(QStringLiteral("Please specify the directory where %1 will be installed.").arg(kProduct));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    mField = new QLineEdit(mCore.value(QStringLiteral("TargetDir")));
    mField->setObjectName(QStringLiteral("TargetDirectoryLineEdit"));
    auto* browse = new QPushButton(QStringLiteral("B&rowse..."));
    browse->setObjectName(QStringLiteral("BrowseDirectoryButton"));
    row->addWidget(mField);
    row->addWidget(browse);
    layout->addLayout(row);
    // Why Next stays off for the folder typed, right under it.
    mReason = new QLabel;
    mReason->setObjectName(QStringLiteral("TargetDirectoryReason"));
    mReason->setWordWrap(true);
    mReason->setTextFormat(Qt::PlainText);
    layout->addWidget(mReason);
    const auto showReason = [this] {
        QString reason = incompleteness();
        if (!reason.isEmpty())
            reason = reason.left(1).toUpper() + reason.mid(1) + QLatin1Char('.');
        mReason->setText(reason);
        mReason->setVisible(!reason.isEmpty());
    };
    showReason();
    connect(mField, &QLineEdit::textChanged, this, showReason);
    // Also when the person comes back to the page: the folder may have changed meanwhile.
    connect(this, &Page::entered, this, showReason);
    connect(this, &Page::entered, this, &QWizardPage::completeChanged);
    connect(mField, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, title(), mField->text());
        if (!folder.isEmpty())
            mField->setText(QDir::toNativeSeparators(folder));
    });
}

bool TargetDirectoryPage::isComplete() const { return incompleteness().isEmpty(); }

QString TargetDirectoryPage::incompleteness() const {
    // Judged before the blanks at the ends go, which would take a line break there with them.
    const QString refused = entryRefusal(mField->text());
    if (!refused.isEmpty())
        return QStringLiteral("the installation folder \"%1\" holds %2: the desktop could not start %3 from there; "
                              "choose a folder of another name")
            .arg(visibleControls(mField->text()), refused, kProduct);
    const QString text = mField->text().trimmed();
    if (text.isEmpty())
        return QStringLiteral("no installation folder is given");
    if (!QDir::isAbsolutePath(text))
        return QStringLiteral("the installation folder \"%1\" is not an absolute path").arg(text);
    return folderRefusal(text);
}

void TargetDirectoryPage::addItem(QWidget* item) { static_cast<QVBoxLayout*>(layout())->addWidget(item); }

bool TargetDirectoryPage::validatePage() {
    if (!isComplete())
        return false;
    const QString folder = QDir::cleanPath(mField->text().trimmed());
    mCore.setValue(QStringLiteral("TargetDir"), folder);
    auto* wizard = static_cast<Wizard*>(this->wizard());
    const TargetCheck check = checkTarget(folder, isTrue(mCore.value(QStringLiteral("ForceOverwriteTargetDir"))));
    mRefusal.clear();
    // A folder that another installer is writing holds its files and the record of an
    // unfinished installation: this installation waits for that installer and checks the
    // folder again then.
    if ((check.verdict == TargetCheck::Refuse || check.verdict == TargetCheck::Unfinished) &&
        InstallationLock::heldElsewhere())
        return true;
    // A silent run finishes a cut-off installation; a person chooses.
    if (check.verdict == TargetCheck::Unfinished && !wizard->hidden() && !finishOrClear(folder, check.message))
        return false;
    if (check.verdict == TargetCheck::Accept || check.verdict == TargetCheck::Unfinished) {
        const QString replaced = replacementQuestion(folder);
        return replaced.isEmpty() || wizard->hidden() ||
               QMessageBox::question(this, title(), replaced) == QMessageBox::Yes;
    }
    mRefusal = check.message;
    if (wizard->hidden())
        return false;
    if (check.verdict == TargetCheck::Refuse) {
        QMessageBox::warning(this, title(), check.message);
        return false;
    }
    return QMessageBox::question(this, title(), check.message) == QMessageBox::Yes;
}

bool TargetDirectoryPage::finishOrClear(const QString& folder, const QString& question) {
    QMessageBox box(QMessageBox::Question, title(), question, QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnfinishedInstallationBox"));
    QPushButton* finish = box.addButton(QStringLiteral("&Finish"), QMessageBox::AcceptRole);
    finish->setObjectName(QStringLiteral("FinishButton"));
    QPushButton* clear = box.addButton(QStringLiteral("C&lear"), QMessageBox::DestructiveRole);
    clear->setObjectName(QStringLiteral("ClearButton"));
    box.setDefaultButton(finish);
    box.exec();
    if (box.clickedButton() == finish)
        return true;
    if (box.clickedButton() == clear) {
        // What the cut-off installation wrote goes, under the lock that keeps installers
        // apart; the person stays on the page and may install there or elsewhere.
        const InstallationLock lock([this](const QString& line) { mCore.tell(line); });
        const QString told = lock.refusal().isEmpty() ? clearUnfinished(mCore, folder) : lock.refusal();
        QMessageBox::information(this, title(), told);
    }
    return false;
}

Wizard::Wizard(InstallerCore& core, std::function<QString()> perform) : mCore(core), mPerform(std::move(perform)) {
    setObjectName(QStringLiteral("Wizard"));
    setWindowTitle(kProduct + QLatin1Char(' ') + core.value(QStringLiteral("ProductVersion")));
    setWizardStyle(QWizard::ModernStyle);
    setOption(QWizard::NoBackButtonOnLastPage);
    setMinimumSize(820, 440);
    const bool removal = core.isUninstaller();
    setPage(idOf(Introduction), new IntroductionPage(removal));
    if (!removal)
        setPage(idOf(TargetDirectory), new TargetDirectoryPage(core));
    Page* ready = textPage("ReadyForInstallationPage",
                           removal ? QStringLiteral("Ready to Uninstall") : QStringLiteral("Ready to Install"),
                           removal ? QStringLiteral("Setup is now ready to begin removing %1 from your computer.").arg(kProduct)
                                   : QStringLiteral("Setup is now ready to begin installing %1 on your computer.").arg(kProduct));
    ready->setCommitPage(true);
    setPage(idOf(ReadyForInstallation), ready);
    Page* performing = textPage("PerformInstallationPage", removal ? QStringLiteral("Uninstalling %1").arg(kProduct)
                                                                : QStringLiteral("Installing %1").arg(kProduct),
                             QString());
    performing->setCommitPage(true);
    setPage(idOf(PerformInstallation), performing);
    Page* finished = textPage("FinishedPage", QStringLiteral("Completing the %1 Wizard").arg(kProduct),
                              QStringLiteral("Click Finish to exit the %1 Wizard.").arg(kProduct));
    finished->setFinalPage(true);
    setPage(idOf(InstallationFinished), finished);
    connect(this, &QWizard::currentIdChanged, this, &Wizard::entered);
}

Page* Wizard::addFormPage(const QString& form, int beforeFrameworkPage) {
    QWidget* content = makeForm(form);
    if (!content || !page(idOf(beforeFrameworkPage)))
        return nullptr;
    auto* added = new Page;
    added->setObjectName(QStringLiteral("Dynamic") + form);
    added->setTitle(formTitle(form));
    added->setSubTitle(formSubTitle(form));
    auto* layout = new QVBoxLayout(added);
    layout->addWidget(content);
    setPage(idOf(beforeFrameworkPage) - 50 + mFormPages++, added);
    return added;
}

bool Wizard::addFormItem(const QString& form, int frameworkPage) {
    auto* target = qobject_cast<TargetDirectoryPage*>(page(idOf(frameworkPage)));
    QWidget* content = target ? makeForm(form) : nullptr;
    if (!content)
        return false;
    target->addItem(content);
    return true;
}

Page* Wizard::pageOf(int frameworkPage) const { return qobject_cast<Page*>(page(idOf(frameworkPage))); }

Page* Wizard::pageNamed(const QString& objectName) const {
    for (int id : pageIds())
        if (page(id)->objectName() == objectName)
            return qobject_cast<Page*>(page(id));
    return nullptr;
}

void Wizard::press(int button) {
    QTimer::singleShot(0, this, [this, button] {
        if (mDone)
            return;
        if (button == QWizard::NextButton || button == QWizard::CommitButton) {
            const int before = currentId();
            next();
            if (currentId() == before && mHidden) {
                const auto* page = qobject_cast<Page*>(currentPage());
                fail(page && !page->refusal().isEmpty()
                         ? page->refusal()
                         : QStringLiteral("the installation cannot go on from the page \"%1\"").arg(currentPage()->objectName()));
            }
        } else if (button == QWizard::FinishButton) {
            accept();
        } else if (button == QWizard::CancelButton) {
            reject();
        }
    });
}

void Wizard::fail(const QString& message) {
    if (mDone)
        return;
    mFailure = message;
    mOutcome = 1;
    mCore.log(QStringLiteral("*** ") + message);
    if (!mHidden && !mCore.hasAutomaticAnswer(QStringLiteral("installationError")))
        QMessageBox::critical(this, windowTitle(), message);
    mDone = true;
    reject();
}

void Wizard::offerAnotherFolder(const QString& error) {
    mCore.log(QStringLiteral("*** ") + error);
    QMessageBox::critical(this, windowTitle(),
                          error + QStringLiteral("\n\nChoose another installation folder and install again, or "
                                                 "Cancel to leave the setup."));
    // Back through the pages the person came by; the installation's own pages allow no Back.
    for (int before = -1; currentId() != idOf(TargetDirectory) && currentId() != before;) {
        before = currentId();
        back();
    }
}

void Wizard::entered(int id) {
    auto* current = qobject_cast<Page*>(page(id));
    if (!current)
        return;
    emit current->entered();
    emit pageEntered(current->objectName());
    if (id != idOf(PerformInstallation))
        return;
    // Drawn first, then done: a person sees the page while the files are written.
    QTimer::singleShot(0, this, [this] {
        const QString error = mPerform();
        if (!error.isEmpty())
            return mHidden || !pageOf(TargetDirectory) ? fail(error) : offerAnotherFolder(error);
        mOutcome = 0;
        // What the installation told (a replaced installation, a kept settings file) stays in
        // view on the last page.
        if (!mCore.toldLines().isEmpty()) {
            if (auto* message = page(idOf(InstallationFinished))->findChild<QLabel*>(QStringLiteral("MessageLabel")))
                message->setText(mCore.toldLines().join(QLatin1Char('\n')) + QStringLiteral("\n\n") + message->text());
        }
        next();
    });
}

QObject* Gui::findChild(QObject* parent, const QString& name) const {
    return parent ? parent->findChild<QObject*>(name) : nullptr;
}

void Gui::rejectWithoutPrompt() {
    // A script that ends the run on a page that cannot go on: the page says why.
    const auto* page = qobject_cast<const Page*>(mWizard.currentPage());
    const QString reason = page ? page->incompleteness() : QString();
    mWizard.fail(reason.isEmpty() ? QStringLiteral("the installation was ended by the script") : reason);
}

} // namespace norvane::installer
