// jexclassindex NAME...: writes the class index of each named class library of this program's
// folder, lib<NAME>.classes beside lib<NAME>.so (see plugin::ClassIndex). The build runs it
// after linking each class library, so that the index always names the build it describes.

#include <jexrt/runtime/class_index.h>
#include <jexrt/runtime/plugin_loader.h>

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList names = app.arguments().mid(1);
    if (names.isEmpty()) {
        err << "usage: jexclassindex NAME...\n";
        return 2;
    }
    for (const QString& name : names) {
        const jex::string_t library(name);
        jex::string_t error;
        const std::unique_ptr<jex::plugin::Loader> loader = jex::plugin::Loader::load(library, &error);
        if (!loader) {
            err << "jexclassindex: cannot load the class library " << name << ": " << error.q_str() << '\n';
            return 1;
        }
        const QString path = jex::plugin::Loader::libraryPath(library).q_str();
        const QByteArray text = jex::plugin::ClassIndex::write(*loader, path);
        if (text.isEmpty()) {
            err << "jexclassindex: " << path << " has no build identity\n";
            return 1;
        }
        QSaveFile file(jex::plugin::ClassIndex::indexPath(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            err << "jexclassindex: cannot write " << file.fileName() << '\n';
            return 1;
        }
    }
    return 0;
}
