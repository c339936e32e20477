// The new-project dialog: a form of the name and the folder, the folder's browse button beside
// it, and OK and Cancel.

#include <jex_ide/widgets/qnew_project_dialog.h>
#include <jexrt/widgets/message_box.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace jex::objects::ide {

namespace {

QString withSeparator(const QString& folder) {
    const QString native = QDir::toNativeSeparators(folder);
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

} // namespace

QNewProjectDialog::QNewProjectDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Create an empty project"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumWidth(400);

    mName = new QLineEdit(this);
    mName->setMaxLength(32);
    mFolder = new QLineEdit(this);
    mBrowse = new QPushButton(QStringLiteral("..."), this);
    const int side = mFolder->sizeHint().height();
    mBrowse->setFixedSize(side, side);
    auto* folderRow = new QHBoxLayout;
    folderRow->setContentsMargins(0, 0, 0, 0);
    folderRow->setSpacing(0);
    folderRow->addWidget(mFolder);
    folderRow->addWidget(mBrowse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Project Name"), mName);
    form->addRow(tr("Folder"), folderRow);
    form->addRow(buttons);

    mBaseFolder = withSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    mFolder->setText(mBaseFolder);

    connect(buttons, &QDialogButtonBox::accepted, this, &QNewProjectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QNewProjectDialog::reject);
    connect(mBrowse, &QPushButton::clicked, this, &QNewProjectDialog::clicked);
    connect(mName, &QLineEdit::textEdited, this, &QNewProjectDialog::nameEdited);
    connect(mFolder, &QLineEdit::textEdited, this, &QNewProjectDialog::pathEdited);
}

// Blanks at the ends of a name or folder are dropped: "Spare " would make a look-alike twin of
// the project "Spare" beside it.
QString QNewProjectDialog::projectName() const {
    return mName->text().trimmed();
}

QString QNewProjectDialog::folder() const {
    return mFolder->text().trimmed();
}

QString QNewProjectDialog::projectFile() const {
    return QDir::fromNativeSeparators(folder()) + QLatin1Char('/') + projectName() + QStringLiteral(".qdp");
}

void QNewProjectDialog::nameEdited(const QString& text) {
    mFolder->setText(mBaseFolder + text.trimmed());
}

void QNewProjectDialog::pathEdited(const QString& text) {
    const QFileInfo typed(QDir::fromNativeSeparators(text));
    mBaseFolder = withSeparator(typed.path());
    mName->setText(typed.fileName());
}

void QNewProjectDialog::clicked(bool) {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), mFolder->text(),
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    mBaseFolder = withSeparator(chosen);
    mFolder->setText(mBaseFolder);
    mName->clear();
}

void QNewProjectDialog::accept() {
    const QString title = QStringLiteral("Quillon");
    if (projectName().isEmpty() || folder().isEmpty()) {
        showMessageBox(this, QMessageBox::Critical, title, tr("Input field is empty"));
        return;
    }
    // The name becomes the project file's name in the folder: a separator in it would make
    // folders of its parts.
    const QString name = projectName();
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        showMessageBox(this, QMessageBox::Critical, title,
                       tr("Invalid project name: a project name cannot hold \"/\" or \"\\\" nor be \".\" or "
                          "\"..\""));
        return;
    }
    if (QDir::isRelativePath(QDir::fromNativeSeparators(folder()))) {
        showMessageBox(this, QMessageBox::Critical, title, tr("Invalid path"));
        return;
    }
    // A new project of that name would replace the project's file and lose its list of files,
    // its names and its settings.
    mOpensExisting = false;
    const QString existing = projectFile();
    if (QFileInfo::exists(existing)) {
        const QMessageBox::StandardButton answer =
            showMessageBox(this, QMessageBox::Question, title,
                           tr("The folder already holds a project named \"%1\":\n%2\n\nOpen that project?")
                               .arg(name, QDir::toNativeSeparators(existing)),
                           QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Open);
        if (answer != QMessageBox::Open) {
            mName->setFocus(Qt::OtherFocusReason);
            mName->selectAll();
            return;
        }
        mOpensExisting = true;
    }
    QDialog::accept();
}

} // namespace jex::objects::ide
