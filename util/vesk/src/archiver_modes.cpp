#include "archiver_modes.h"

#include "comment_stripper.h"
#include "file_io.h"

#include <jex/archive/archive_stream.h>
#include <jex/archive/entry_name.h>
#include <jex/files/replacing_file.h>
#include <jex/logging/log.h>
#include <jex/types/virtual_path.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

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

// Each file's entry, by path, checked before anything is read. A name the archive cannot hold
// so that it reads back is refused, by name; false when one is. A name that reads back as another
// path (a backslash separates folders in an archive) is archived under that path, and of files
// whose paths the archive does not tell apart (they differ in letter case only) the later one
// is, under its own name: each is said.
bool entriesOf(const ArchiverParams& params, const std::vector<QString>& files, std::map<VirtualPath, QString>& ordered) {
    const QDir target(params.targetPath);
    bool ok = true;
    for (const QString& relative : files) {
        const VirtualPath path{string_t(relative)};
        const QString name = path.toString().q_str().mid(1);
        const QString shown = target.filePath(relative);
        archive::StoredEntryName stored;
        if (!archive::storeEntryName(name, stored)) {
            Log::e(LogType::App, [&](QTextStream& s) {
                s << u"Error : ファイル" << shown << u"の名前は文字コード" << archive::entryNameEncoding()
                  << u"で書けないため、アーカイブできません";
            });
            ok = false;
            continue;
        }
        if (name != relative) {
            Log::w(LogType::App, [&](QTextStream& s) {
                s << u"archive : file = " << shown << u" is archived as " << name
                  << u", since a backslash separates folders in an archive";
            });
        }
        if (const auto [it, added] = ordered.emplace(path, relative); !added) {
            Log::w(LogType::App, [&](QTextStream& s) {
                s << u"archive : skipped file = " << target.filePath(it->second) << u", the later file " << shown
                  << u" has the same path in the archive";
            });
            ordered.erase(it);
            ordered.emplace(path, relative);
        }
    }
    return ok;
}

} // namespace

bool archiveFiles(const ArchiverParams& params, const std::vector<QString>& files) {
    const QFileInfo output(params.outputPath);
    verbose(params, [&](QTextStream& s) { s << u"archive : out=" << output.filePath(); });

    // The archive holds its entries in path order.
    std::map<VirtualPath, QString> ordered;
    if (!entriesOf(params, files, ordered))
        return false;
    // The format counts its entries in 16 bits: said before anything is written.
    if (ordered.size() > archive::ArchiveWriter::kMaxEntries) {
        Log::e(LogType::App, [&](QTextStream& s) {
            s << u"Error : プロジェクトのファイルは" << ordered.size() << u"個あり、アーカイブに入る"
              << archive::ArchiveWriter::kMaxEntries << u"個を超えるため、アーカイブできません";
        });
        return false;
    }

    // The archive goes to a temporary file beside the output, which replaces it only when
    // the whole archive is written.
    files::ReplacingFile file(output.absoluteFilePath());
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        Log::e(LogType::App, [&](QTextStream& s) { s << u"Error : ファイル" << output.filePath() << u"を書き込みモードで開けませんでした"; });
        return false;
    }
    // One batch of small bodies at a time, a large one as it is read: memory follows the
    // batch, not the project.
    archive::ArchiveWriter writer(file, params.cryptoKey);
    const QDir target(params.targetPath);
    for (const auto& item : ordered) {
        const QString& relative = item.second;
        verbose(params, [&](QTextStream& s) { s << u"archive : file=" << relative; });
        const QFileInfo source(target.filePath(relative));
        const string_t name = item.first.toString().substr(1);
        if (params.isRemoveComment && isScriptSource(source.fileName())) {
            binary_t body;
            if (!readSource(params, source, body) || !writer.addEntry(name, source.lastModified(), body))
                return false;
            continue;
        }
        QFile body;
        if (!openForReading(source, body) || !writer.addEntry(name, source.lastModified(), body))
            return false;
    }

    verbose(params, [](QTextStream& s) { s << u"archive : saving"; });
    if (!writer.finish())
        return false;
    if (!file.commit()) {
        Log::e(LogType::App, [&](QTextStream& s) { s << u"Error : ファイル" << output.filePath() << u"の書き込みに失敗しました"; });
        return false;
    }
    return true;
}

bool exportFiles(const ArchiverParams& params, const GatheredProject& project, const QDir& output) {
    const QDir target(params.targetPath);
    verbose(params, [&](QTextStream& s) { s << u"export : outDir = " << QDir(params.outputPath).path(); });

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

std::uint64_t extractionBudget(std::uint64_t archiveSize) {
    constexpr std::uint64_t kFloor = std::uint64_t(1) << 30;
    constexpr std::uint64_t kRatio = 100;
    return archiveSize > kFloor / kRatio ? std::max(kFloor, std::min(archiveSize, UINT64_MAX / kRatio) * kRatio)
                                         : kFloor;
}

bool extractArchive(const ArchiverParams& params, archive::ArchiveReader& archive, const QDir& output) {
    verbose(params, [&](QTextStream& s) { s << u"extract : to=" << QDir(params.outputPath).path(); });

    // Entries in path order; of records whose paths differ only in letter case the later
    // one wins.
    std::map<VirtualPath, std::size_t> entries;
    for (std::size_t i = 0; i < archive.entryCount(); ++i) {
        const VirtualPath path{string_t(archive.entryName(i))};
        // Folders as other tools store them are made, empty ones included.
        if (archive.isFolder(i)) {
            const QString name = path.toString().q_str().mid(1);
            if (!name.isEmpty() && !makeFolder(QDir(output.filePath(name))))
                return false;
            continue;
        }
        const auto [it, added] = entries.emplace(path, i);
        if (!added) {
            // Said, so that no file is left out without a word.
            Log::w(LogType::App, [&](QTextStream& s) {
                s << u"extract : skipped file = " << archive.entryName(it->second) << u", the later entry "
                  << archive.entryName(i) << u" has the same path";
            });
            // The later entry's own letter case names the file.
            entries.erase(it);
            entries.emplace(path, i);
        }
    }

    for (const auto& item : entries) {
        // Entry paths are normalised (no "." or ".." components), so names stay below the
        // output folder; only a name the platform reads as absolute could leave it.
        const QString name = item.first.toString().q_str().mid(1);
        verbose(params, [&](QTextStream& s) { s << u"extract : file = " << name; });
        if (name.isEmpty() || QDir::isAbsolutePath(name)) {
            Log::e(LogType::App, [&](QTextStream& s) {
                s << u"Error : ファイル" << name << u"を書き込みモードで開けませんでした";
            });
            return false;
        }
        // Each file written as its entry is read: memory stays bounded whatever the entry's size.
        const QFileInfo file(output.filePath(name));
        if (!makeFolder(file.dir()))
            return false;
        QFile out;
        if (!openForWriting(file, out))
            return false;
        date_t lastModified;
        if (!archive.extractTo(item.second, out, lastModified)) {
            const QString stored = archive.entryName(item.second);
            Log::e(LogType::Archive, [&](QTextStream& s) {
                s << "Archive : load '" << stored << "' failed: " << archive.failure();
            });
            // A partial extraction is a failure, never a success.
            return false;
        }
        if (!closeWritten(file, out, true))
            return false;
    }
    return true;
}

} // namespace jex::vesk
