// norvane_reference TEXTS_DIR DOCUMENT PAGES_DIR: writes the description document that the IDE's
// help reads (DOCUMENT) and the class reference pages (into PAGES_DIR, whose other pages go),
// both from what the runtime's class libraries declare and what the compatibility archive's
// scripts declare in a compatibility-mode actor, with the texts of TEXTS_DIR's JSON files merged
// in. Ends with 1, writing nothing, when a text names what no library declares, or a class, a
// member row of the pages or an event's carried members has no text; each is listed.

#include "compat_classes.h"
#include "declarations.h"
#include "description_document.h"
#include "differences.h"
#include "reference_pages.h"
#include "../src/product.h"

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>
#include <jexrt/runtime/spec_dump.h>

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <set>

namespace {

bool write(const QString& path, const QByteArray& bytes, QTextStream& err) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    err << "norvane_reference: cannot write " << path << '\n';
    return false;
}

QJsonObject readTexts(const QString& folder, QStringList& problems) {
    QJsonObject texts;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        QJsonParseError error{};
        const QJsonDocument document =
            file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
        if (!document.isObject()) {
            problems << file.fileName() + QStringLiteral(": ") + error.errorString();
            continue;
        }
        const QJsonObject classes = document.object();
        for (auto c = classes.begin(); c != classes.end(); ++c) {
            if (texts.contains(c.key()))
                problems << file.fileName() + QStringLiteral(": ") + c.key() + QStringLiteral(" is described twice");
            texts.insert(c.key(), c.value());
        }
    }
    return texts;
}

} // namespace

int main(int argc, char** argv) {
    norvane::initializeProduct(argc, argv, true);
    // The compatibility-mode actor has widgets, which are never shown; its HTML view's web
    // engine needs the shared contexts before the application is made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        err << "usage: norvane_reference TEXTS_DIR DOCUMENT PAGES_DIR\n";
        return 2;
    }

    // Each library read on its own, so that each class knows the library it comes from.
    std::vector<jex::LibrarySpecs> libraries;
    std::multimap<QString, const jex::ClassSpec*> byLibrary;
    std::vector<const jex::ClassSpec*> all = jex::builtinClassSpecs();
    for (const jex::ClassSpec* spec : all)
        byLibrary.emplace(QStringLiteral("jexrt"), spec);
    for (const jex::string_t& name : jex::classLibraryNames()) {
        if (!jex::plugin::Loader::isPresent(name))
            continue;
        libraries.push_back(jex::readLibrarySpecs({name}));
        for (const jex::ClassSpec* spec : libraries.back().specs) {
            byLibrary.emplace(name.q_str(), spec);
            all.push_back(spec);
        }
    }
    // The compatibility archive's classes, from the actor that compiles them.
    QString error;
    const norvane::reference::CompatActor compat(error);
    if (!error.isEmpty()) {
        err << "norvane_reference: " << error << '\n';
        return 1;
    }
    std::set<QString> declared;
    for (const jex::ClassSpec* spec : all)
        declared.insert(spec->name().str().q_str());
    const std::vector<const jex::ClassSpec*> archived = compat.classesBeyond(declared);
    for (const jex::ClassSpec* spec : archived) {
        byLibrary.emplace(norvane::reference::kCompatArchive, spec);
        all.push_back(spec);
    }
    QTemporaryDir scratch;
    const QString dumpPath = scratch.filePath(QStringLiteral("builtin_classes.xml"));
    jex::writeSpecDump(jex::string_t(dumpPath), false, all);
    QJsonObject declarations = norvane::reference::readDeclarations(dumpPath, error);
    if (!error.isEmpty()) {
        err << "norvane_reference: " << error << '\n';
        return 1;
    }
    norvane::reference::addLibraryFacts(declarations, byLibrary);
    norvane::reference::addArchiveFacts(declarations, archived);
    norvane::reference::markCurrentClasses(declarations);

    QStringList problems;
    const QJsonObject texts = readTexts(args[0], problems);
    const QJsonObject document = norvane::reference::describe(declarations, texts, problems);
    if (!problems.isEmpty()) {
        for (const QString& problem : problems)
            err << "norvane_reference: " << problem << '\n';
        return 1;
    }

    if (!write(args[1], QJsonDocument(document).toJson(QJsonDocument::Indented), err))
        return 1;
    QDir pages(args[2]);
    if (!pages.mkpath(QStringLiteral(".")))
        return 1;
    const QMap<QString, QString> written = norvane::reference::referencePages(document);
    for (const QString& stale : pages.entryList({QStringLiteral("*.md")}, QDir::Files)) {
        if (!written.contains(stale))
            pages.remove(stale);
    }
    for (auto page = written.begin(); page != written.end(); ++page) {
        if (!write(pages.filePath(page.key()), page.value().toUtf8(), err))
            return 1;
    }
    return 0;
}
