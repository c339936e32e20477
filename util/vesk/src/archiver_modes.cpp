#include "archiver_modes.h"

#include "comment_stripper.h"
#include "file_io.h"

#include <jex/archive/entry.h>
#include <jex/logging/log.h>
#include <jex/types/virtual_path.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jex::vesk {
namespace {

void verbose(const ArchiverParams& params, const Log::Writer& writer) {
    if (params.isVerboseMode)
        Log::i(LogType::App, writer);
}

bool makeFolder(const QDir& folder) {
    if (folder.exists() || folder.mkpath(QStringLiteral(".")))
        return true;
    Log::e(LogType::App, [&](QTextStream& s) {
        s << u"Error : ディレクトリ" << folder.path() << u"を作成出来ませんでした";
    });
    return false;
}

// A script source with its comments removed when option c asks for it, else the file as is.
bool readSource(const ArchiverParams& params, const QFileInfo& file, binary_t& bytes) {
    if (!readFile(file, bytes))
        return false;
    if (params.isRemoveComment && isScriptSource(file.fileName()))
        removeComment(bytes);
    return true;
}

} // namespace

bool archiveFiles(const ArchiverParams& params, const std::vector<QString>& files) {
    const QFileInfo output(params.outputPath);
    verbose(params, [&](QTextStream& s) { s << u"archive : out=" << output.filePath(); });
    const auto archive = archive::Archive::create(params.cryptoKey);

    const QDir target(params.targetPath);
    for (const QString& relative : files) {
        verbose(params, [&](QTextStream& s) { s << u"archive : file=" << relative; });
        const QFileInfo source(target.filePath(relative));
        binary_t body;
        if (!readSource(params, source, body))
            return false;
        auto entry = archive::Entry::create(VirtualPath(string_t(relative)), std::move(body));
        entry->setLastModified(source.lastModified());
        archive->addEntry(entry);
    }

    verbose(params, [](QTextStream& s) { s << u"archive : saving"; });
    const binary_t bytes = archive->saveToBinary();
    return !bytes.empty() && replaceFile(output, bytes);
}

bool exportFiles(const ArchiverParams& params, const GatheredProject& project) {
    const QDir output(params.outputPath);
    const QDir target(params.targetPath);
    verbose(params, [&](QTextStream& s) { s << u"export : outDir = " << output.path(); });

    for (const QString& relative : project.folders) {
        verbose(params, [&](QTextStream& s) { s << u"export : dir  = " << relative; });
        if (!makeFolder(QDir(output.filePath(relative))))
            return false;
    }

    for (const QString& relative : project.files) {
        verbose(params, [&](QTextStream& s) { s << u"export : file = " << relative; });
        const QFileInfo source(target.filePath(relative));
        const QFileInfo destination(output.filePath(relative));
        if (!source.exists()) {
            Log::e(LogType::App, [&](QTextStream& s) {
                s << u"Error : ファイル" << source.filePath() << u"を発見できませんでした";
            });
            return false;
        }
        if (params.isRemoveComment && isScriptSource(source.fileName())) {
            binary_t bytes;
            if (!readSource(params, source, bytes) || !writeFile(destination, bytes))
                return false;
        } else if (!copyFile(source, destination)) {
            return false;
        }
    }
    return true;
}

bool extractArchive(const ArchiverParams& params, const archive::Archive& archive) {
    const QDir output(params.outputPath);
    verbose(params, [&](QTextStream& s) { s << u"extract : to=" << output.path(); });

    for (const auto& entry : archive.getEntryList()) {
        // Entry paths are normalised (no "." or ".." components), so names stay below the
        // output folder; only a name the platform reads as absolute could leave it.
        const QString name = entry->entryName().toString().q_str().mid(1);
        verbose(params, [&](QTextStream& s) { s << u"extract : file = " << name; });
        if (name.isEmpty() || QDir::isAbsolutePath(name)) {
            Log::e(LogType::App, [&](QTextStream& s) {
                s << u"Error : ファイル" << name << u"を書き込みモードで開けませんでした";
            });
            return false;
        }
        const QFileInfo file(output.filePath(name));
        if (!makeFolder(file.dir()) || !writeFile(file, entry->body()))
            return false;
    }
    return true;
}

} // namespace jex::vesk
