#pragma once

// The search view as the IDE's scripts make it: "sv" reports the documents it is asked for,
// the texts it hands back and the matches it is asked to show to "root.out"; the open
// documents "doc1" and "doc2" answer with texts of their own (only "doc1" takes a replaced
// text back), every other file is read from disk. A
// project folder made by the test holds the files, and the scripts list them as the project
// view would.

#include "modal_answers.h"

#include <jex_ide/objects/search_view_object.h>
#include <jex_ide/widgets/qjex_search_view.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace jex::test {

inline constexpr char kSearchViewScript[] =
    "JEX::IDE::SearchView sv { x = 0; y = 0; width = 800; height = 600;\n"
    "  function OnRequestFileData(e) {\n"
    "    root.out.report(\"request\", e.resourceId);\n"
    "    if (e.resourceId == \"doc1\") return \"an open foo document\";\n"
    "    if (e.resourceId == \"doc2\") return \"a foo document that keeps its text\";\n"
    "    return null;\n"
    "  }\n"
    "  function OnUpdateFileData(e) {\n"
    "    root.out.report(\"update\", e.resourceId, e.data);\n"
    "    return e.resourceId == \"doc1\";\n"
    "  }\n"
    "  function OnbrowseResult(e) {\n"
    "    root.out.report(\"browse\", e.filename, e.projectId, e.resourceId, e.line, e.column);\n"
    "  }\n"
    "}\n";

// A project folder of the test's own: its key (the designer project file's path) and files.
class SearchProject {
public:
    QString key() const { return path("p.qdp"); }
    QString path(const char* name) const { return mDir.filePath(QString::fromUtf8(name)); }

    bool write(const char* name, const QByteArray& bytes) const {
        const QString file = path(name);
        QDir().mkpath(file.left(file.lastIndexOf(QLatin1Char('/'))));
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
    QByteArray read(const char* name) const {
        QFile in(path(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
    }

    // The script lines that give the view this project with the listed files (name -> resource id).
    std::string listing(const std::map<std::string, std::string>& files, const char* displayName = "Project") const {
        std::string script = "var info = new Map(); var project = new Map(); project[\"name\"] = \"" +
                             std::string(displayName) + "\"; info[\"" + key().toStdString() +
                             "\"] = project; sv.updateProjectList(info);\n"
                             "var lists = new Map(); var listed = new Map();\n";
        for (const auto& [name, id] : files)
            script += "listed[\"" + path(name.c_str()).toStdString() + "\"] = \"" + id + "\";\n";
        return script + "lists[\"" + key().toStdString() + "\"] = listed; sv.updateFileList(lists);\n";
    }

private:
    QTemporaryDir mDir;
};

// What one message box asked or told, answered with the given button.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

inline ModalAnswers::Answer answerBox(std::vector<ShownBox>& shown, QMessageBox::StandardButton button) {
    return [&shown, button](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box) {
            dialog.reject();
            return;
        }
        shown.push_back({box->windowTitle(), box->text(), box->standardButtons()});
        if (QAbstractButton* answer = box->button(button))
            answer->click();
        else
            box->reject();
    };
}

} // namespace jex::test
