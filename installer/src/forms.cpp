#include "forms.h"

#include <QCoreApplication>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norvane::installer {

namespace {

QString tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

template <typename Child>
Child* named(Child* child, const char* objectName) {
    child->setObjectName(QString::fromLatin1(objectName));
    return child;
}

QPushButton* flatButton(const char* objectName) {
    auto* button = named(new QPushButton, objectName);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid transparent; text-align: left; }"));
    return button;
}

QWidget* installModePage() {
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* standard = named(new QRadioButton(tr("InstallModePage", "Standard (Recommended)")), "standardModeButton");
    standard->setChecked(true);
    layout->addWidget(standard);
    layout->addWidget(flatButton("standardModeLabel"));
    layout->addWidget(named(new QRadioButton(tr("InstallModePage", "InternalDebug (testing module only)")),
                            "internalDebugModeButton"));
    layout->addWidget(flatButton("internalDebugModeLabel"));
    layout->addStretch();
    return form;
}

QLabel* note(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setIndent(20);
    return label;
}

QWidget* selectInstallUserForm() {
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(new QLabel(tr("SelectInstallUserForm", "Installation target user")));
    layout->addWidget(named(new QRadioButton(tr("SelectInstallUserForm", "Anyone who uses this computer (all users) (RECOMMENDED)")),
                            "allUserRadio"));
    layout->addWidget(note(tr("SelectInstallUserForm", "Software is available from all users who use the computer.")));
    layout->addWidget(named(new QRadioButton(tr("SelectInstallUserForm", "Only for me (currently logged in user)")), "perUserRadio"));
    layout->addWidget(note(tr("SelectInstallUserForm", "You can use the software only from the user who is currently "
                                                           "operating.<br><i><font color=\"red\">Note: There is no "
                                                           "extension association in this mode.</font></i>")));
    return form;
}

QWidget* extensionAssociationPage() {
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* group = named(new QGroupBox, "verRadio");
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(named(new QRadioButton(tr("ExtensionAssociationPage", "(New Version)")), "newVerRadio"));
    auto* current = named(new QRadioButton(tr("ExtensionAssociationPage", "(Current Version)")), "curVerRadio");
    current->setChecked(true);
    choices->addWidget(current);
    layout->addWidget(group);
    layout->addWidget(named(new QLabel(tr("ExtensionAssociationPage", "When JEX file is double-clicked, a selected Norvane is start.")),
                            "hooterLabel"));
    layout->addStretch();
    return form;
}

} // namespace

QWidget* makeForm(const QString& name) {
    QWidget* form = nullptr;
    if (name == QLatin1String("InstallModePage"))
        form = installModePage();
    else if (name == QLatin1String("SelectInstallUserForm"))
        form = selectInstallUserForm();
    else if (name == QLatin1String("ExtensionAssociationPage"))
        form = extensionAssociationPage();
    if (form)
        form->setObjectName(name);
    return form;
}

QString formTitle(const QString& name) {
    if (name == QLatin1String("InstallModePage"))
        return tr("InstallModePage", "Select installation mode");
    if (name == QLatin1String("ExtensionAssociationPage"))
        return tr("ExtensionAssociationPage", "Extention Association");
    return QString();
}

QString formSubTitle(const QString& name) {
    if (name == QLatin1String("InstallModePage"))
        return tr("InstallModePage", "Please select your preferred installation mode.");
    return QString();
}

} // namespace norvane::installer
