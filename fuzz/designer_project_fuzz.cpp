// Reads arbitrary bytes as the designer's project files: the first byte picks the designer
// project file (".qdp"), the user file beside a project that opened (".qdp.user") or a class
// configuration file, and the rest is the file. Whatever the bytes, reading ends with the
// project in the tree or a message; a project that was read is written and read back, and
// that second read must succeed, as must a class configuration written from a table read.

#include "fuzz_world.h"

#include <jex_ide/project/design_config.h>
#include <jex_ide/project/project_files.h>
#include <jex_ide/project/project_tree.h>
#include <jex_ide/widgets/project_item.h>

#include <jexrt/widgets/filter_tree_widget.h>

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

using namespace jex::objects::ide;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

const char kProject[] = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<quillon fileversion=\"06.00.00\">\n<project name=\"shop\">\n</project>\n</quillon>\n";

struct World {
    World() {
        // The application and the runtime's settings (a project names its API level).
        (void)jex::fuzz::windowWorld({});
        tree = new QFilterTreeWidget();
        tree->setColumnCount(2);
        tree->header()->setSortIndicator(0, Qt::AscendingOrder);
        hooks.tree = tree;
        hooks.findFileItem = [](const jex::symbol_t&) { return nullptr; };
        hooks.message = [this](QMessageBox::Icon, const QString&) { ++messages; };
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    bool write(const char* name, const QByteArray& bytes) const {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir dir;
    QFilterTreeWidget* tree = nullptr;
    ProjectViewHooks hooks;
    int messages = 0;
};

World& world() {
    static World* made = [] {
        auto* world = new World();
        jex::fuzz::removeAtTheEnd(world->dir.path());
        return world;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    World& w = world();
    w.tree->clear();
    w.messages = 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QString qdp = w.path("p.qdp");
    switch (data[0] % 3) {
    case 0: {
        check(w.write("p.qdp", bytes));
        const int read = readDesignerProjectFile(w.hooks, qdp);
        check(read != ProjectReadFailed || w.messages > 0);
        if (read != ProjectReadFailed && w.tree->topLevelItemCount() == 1) {
            const QByteArray again = designerProjectFileBytes(w.tree->topLevelItem(0));
            w.tree->clear();
            check(w.write("p.qdp", again));
            w.messages = 0;
            check(readDesignerProjectFile(w.hooks, qdp) != ProjectReadFailed);
        }
        break;
    }
    case 1: {
        check(w.write("p.qdp", QByteArray(kProject)) && w.write("p.qdp.user", bytes));
        check(readDesignerProjectFile(w.hooks, qdp) == ProjectRead);
        if (readUserFile(w.hooks, qdp, false) && w.tree->topLevelItemCount() == 1) {
            const QByteArray again = userFileBytes(w.tree->topLevelItem(0));
            check(w.write("p.qdp.user", again));
            check(readUserFile(w.hooks, qdp, false));
        }
        break;
    }
    default: {
        check(w.write("c.xml", bytes));
        NamingTable table;
        if (loadClassConfigFile(w.hooks, w.path("c.xml"), table)) {
            // Written inside a document element, as the configuration file holds it.
            const QString again = QStringLiteral("<quillon>") + writeClassSettings(table) + QStringLiteral("</quillon>");
            QDomDocument document;
            check(document.setContent(again));
            NamingTable read;
            check(readClassSettings(read, document.documentElement()) || table.isEmpty());
        }
        break;
    }
    }
    return 0;
}
