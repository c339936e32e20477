#pragma once

// A project view made by a script whose handlers report every event with its arguments, and
// the project "shop" built on disk and in the view through the view's own item functions.

#include "ui_script_support.h"

#include <jex_ide/objects/project_view_object.h>
#include <jex_ide/widgets/qjex_project_tree_widget.h>
#include <jex_ide/widgets/qjex_project_view.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace jex::test {

using objects::ide::ProjectViewObject;
using objects::ide::QJEXProjectView;
using objects::ide::QJEXTreeWidget;
namespace ItemRole = objects::ide::ItemRole;
namespace ItemType = objects::ide::ItemType;

// Every event the view raises, reported with its arguments; the release and file-data
// handlers answer what the test gives.
inline std::string projectViewScript(const std::string& releaseAnswer, const std::string& fileAnswer) {
    return
    "JEX::IDE::ProjectView pv([]) {\n"
    "    x = 0; y = 0; width = 420; height = 560;\n"
    "    function OnSelectItem(e) { root.out.report(\"SelectItem\", e.id, e.type,"
    " e.path, e.projectId); }\n"
    "    function OnRequestOpenFile(e) { var r = e.references; root.out.report(\"RequestOpenFile\","
    " e.id, e.type, e.projectId, e.path, e.projectName,"
    " e.name, r.length, r[0], e.targetProduct); }\n"
    "    function OnProjectStructureChanged(e) { root.out.report(\"ProjectStructureChanged\"); }\n"
    "    function OnRequestNewFile(e) { var r = e.references; root.out.report(\"RequestNewFile\","
    " e.id, e.type, e.projectId, e.projectName, e.name, e.script, r.length, r[0], e.targetProduct); }\n"
    "    function OnRequestSaveAll(e) { root.out.report(\"RequestSaveAll\"); }\n"
    "    function OnAddProject(e) { root.out.report(\"AddProject\", e.projectId); }\n"
    "    function OnRequestOpenCommonFile(e) { root.out.report(\"RequestOpenCommonFile\", e.path); }\n"
    "    function OnReleaseFile(e) { root.out.report(\"ReleaseFile\", e.id); return " + releaseAnswer + "; }\n"
    "    function OnRequestFileData(e) { root.out.report(\"RequestFileData\", e.id); return " + fileAnswer + "; }\n"
    "}\n";
}

class ProjectViewTest : public UiScript {
protected:
    explicit ProjectViewTest(bool inMainWindow = false) : UiScript(ApiVersion(8), {string_t(u"jex_ide")}, inMainWindow) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(run(projectViewScript(releaseAnswer(), fileAnswer())), std::vector<std::string>{});
        base().show();
        ASSERT_NE(object("pv"), nullptr);
        pv = &dynamic_cast<ProjectViewObject&>(*object("pv"));
        view = pv->view();
        ASSERT_NE(view, nullptr);
    }

    virtual std::string releaseAnswer() const { return "null"; }
    virtual std::string fileAnswer() const { return "null"; }

    QString path(const QString& name) const { return dir.filePath(name); }
    std::string quoted(const QString& text) const { return "\"" + text.toStdString() + "\""; }
    std::string id(QFilterTreeWidgetItem* item) const { return quoted(item->data(0, ItemRole::Id).toString()); }

    void write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void picture(const QString& name, const QSize& size, QColor color) {
        QDir().mkpath(QFileInfo(path(name)).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path(name)));
    }

    QFilterTreeWidgetItem* category(QFilterTreeWidgetItem* project, int type) {
        return QJEXProjectView::childOfType(project, type);
    }
    QFilterTreeWidgetItem* file(QFilterTreeWidgetItem* parent, int type, const QString& name, const QString& design) {
        QFilterTreeWidgetItem* item = view->addFileItem(parent, type, name.isEmpty() ? QString() : path(name));
        item->setData(0, ItemRole::Name, design);
        view->updateItemText(item);
        return item;
    }

    // The project "shop": a form with its picture, a dialog, two scripts in a user folder and
    // at the category's top, an image; references of which one is enabled and valid.
    void buildShop() {
        write(QStringLiteral("shop.qdp"), "");
        write(QStringLiteral("forms/Main.jex"), "Form Main {}\n");
        write(QStringLiteral("forms/Other.jex"), "Form Other {}\n");
        write(QStringLiteral("dialogs/Ask.jex"), "Dialog Ask {}\n");
        write(QStringLiteral("main.jex"), "main\n");
        write(QStringLiteral("lib/util.jex"), "util\n");
        write(QStringLiteral("notes.txt"), "not in the project\n");
        picture(QStringLiteral("logo.png"), QSize(200, 100), Qt::red);
        picture(QStringLiteral(".image_cache/forms/Main.jex.png"), QSize(100, 200), Qt::blue);
        project = view->addProjectItem(QStringLiteral("shop"), path(QStringLiteral("shop.qdp")));
        project->setData(0, ItemRole::ProjectInfo, QVariantHash{{QStringLiteral("targetProduct"), QStringLiteral("desk")}});
        project->setData(0, ItemRole::References,
                         QVariantList{QVariantMap{{QStringLiteral("url"), QStringLiteral("jex:a")},
                                                  {QStringLiteral("enable"), true},
                                                  {QStringLiteral("valid"), false}},
                                      QVariantMap{{QStringLiteral("url"), QStringLiteral("jex:b")},
                                                  {QStringLiteral("enable"), true},
                                                  {QStringLiteral("valid"), true}}});
        QFilterTreeWidgetItem* forms = category(project, ItemType::FormFolder);
        mainForm = file(forms, ItemType::Form, QStringLiteral("forms/Main.jex"), QStringLiteral("Main"));
        otherForm = file(forms, ItemType::Form, QStringLiteral("forms/Other.jex"), QStringLiteral("Other"));
        formFolder = view->addUserFolderItem(forms, QStringLiteral("Extra"), true);
        ask = file(category(project, ItemType::DialogFolder), ItemType::Dialog, QStringLiteral("dialogs/Ask.jex"),
                   QStringLiteral("Ask"));
        QFilterTreeWidgetItem* scripts = category(project, ItemType::JexFolder);
        mainScript = file(scripts, ItemType::JexFile, QStringLiteral("main.jex"), QStringLiteral("main.jex"));
        libFolder = view->addUserFolderItem(scripts, QStringLiteral("lib"), true);
        util = file(libFolder, ItemType::JexFile, QStringLiteral("lib/util.jex"), QStringLiteral("util.jex"));
        unsaved = file(scripts, ItemType::JexFile, QString(), QStringLiteral("jexfile1.jex"));
        logo = file(category(project, ItemType::ImageFolder), ItemType::Image, QStringLiteral("logo.png"),
                    QStringLiteral("logo.png"));
        view->refreshFileView(QStringLiteral("shop"), path(QStringLiteral("shop.qdp")));
        view->categoryTree()->expandAll();
        QCoreApplication::processEvents();
    }

    QFilterTreeWidgetItem* fileTreeItem(const QString& name) {
        QFilterTreeWidgetItemIterator it(view->fileTree());
        for (; *it; ++it)
            if ((*it)->data(0, ItemRole::Path).toString() == path(name))
                return *it;
        return nullptr;
    }

    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    QTemporaryDir dir;
    ProjectViewObject* pv = nullptr;
    QJEXProjectView* view = nullptr;
    QFilterTreeWidgetItem* project = nullptr;
    QFilterTreeWidgetItem *mainForm = nullptr, *otherForm = nullptr, *formFolder = nullptr, *ask = nullptr;
    QFilterTreeWidgetItem *mainScript = nullptr, *libFolder = nullptr, *util = nullptr, *unsaved = nullptr;
    QFilterTreeWidgetItem* logo = nullptr;
};

} // namespace jex::test
