#include "project_gatherer.h"

#include <jex/logging/log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace jex::vesk {
namespace {

// Where a link points: its own text read against the folder that really holds it. Qt reads
// a relative link against the path it was reached by, which may pass through other links.
QString linkTarget(const QFileInfo& link) {
    QByteArray text(4096, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(link.absoluteFilePath()).constData(), text.data(), text.size());
    if (length < 0)
        return link.symLinkTarget();
    text.truncate(int(length));
    const QString folder = QFileInfo(link.absolutePath()).canonicalFilePath();
    return QDir::cleanPath(QDir(folder.isEmpty() ? link.absolutePath() : folder).absoluteFilePath(QFile::decodeName(text)));
}

// A name's bytes as a person can read them: its characters, and each byte that is no part of
// one as \xHH.
QString shownBytes(const QByteArray& name) {
    QString shown;
    for (int i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        bool whole = length > 0 && i + length <= name.size();
        for (int k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        const QString character = whole ? QString::fromUtf8(name.constData() + i, length) : QString();
        if (whole && !character.contains(QChar::ReplacementCharacter)) {
            shown += character;
            i += length;
        } else {
            shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return shown;
}

class Gatherer {
public:
    Gatherer(const ArchiverParams& params, GatheredProject& project)
        : params(params), project(project), root(QFileInfo(params.targetPath).absoluteFilePath()),
          canonicalRoot(root.canonicalPath()), output(QFileInfo(params.outputPath).canonicalFilePath()) {}

    void run(const QDir& top) {
        // The real folders first, each under its own path; then the links to folders, which
        // add only what the walk left out (a hidden folder), in path order so that which of
        // two links to one folder is followed does not hang on the listing's order.
        visit(top);
        while (!links.empty()) {
            std::vector<QFileInfo> pending;
            pending.swap(links);
            std::sort(pending.begin(), pending.end(),
                      [](const QFileInfo& a, const QFileInfo& b) { return a.filePath() < b.filePath(); });
            for (const QFileInfo& link : pending) {
                if (!isPacked(link))
                    visit(QDir(link.filePath()));
            }
        }
    }

private:
    void visit(const QDir& dir) {
        // A folder that no longer resolves (removed meanwhile) has nothing to list.
        const QString canonical = dir.canonicalPath();
        if (!canonical.isEmpty())
            packed.insert(canonical, relative(dir.absolutePath()));

        verbose([&](QTextStream& s) { s << u"gather : found dir  = " << dir.path(); });
        project.folders.push_back(relative(dir.absolutePath()));

        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& file : files) {
            if (leavesProject(file))
                continue;
            // An old archive at the output inside the project is replaced, never packed.
            if (!output.isEmpty() && file.canonicalFilePath() == output)
                continue;
            if (isIgnored(file.suffix())) {
                verbose([&](QTextStream& s) { s << u"gather : ignored file=" << file.filePath(); });
                continue;
            }
            verbose([&](QTextStream& s) { s << u"gather : found file = " << file.filePath(); });
            project.files.push_back(relative(file.absoluteFilePath()));
        }

        findUnnamed(dir);

        const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& sub : dirs) {
            if (leavesProject(sub))
                continue;
            if (sub.isSymLink())
                links.push_back(sub);
            else if (!isPacked(sub)) // below a followed link, a folder may be packed already
                visit(QDir(sub.filePath()));
        }
    }

    // The folder's entries whose names do not read back through the locale's encoding, which
    // Qt's listing leaves out without a word; hidden ones are left out as the listing leaves
    // them, and so are files of an ignored suffix (the characters after the last dot).
    void findUnnamed(const QDir& dir) {
        const QByteArray path = QFile::encodeName(dir.absolutePath());
        DIR* listing = ::opendir(path.constData());
        if (!listing)
            return;
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name.startsWith('.') || QFile::encodeName(QFile::decodeName(name)) == name)
                continue;
            struct stat info {};
            const bool folder = ::lstat((path + '/' + name).constData(), &info) == 0 && S_ISDIR(info.st_mode);
            const QByteArray suffix = name.contains('.') ? name.mid(name.lastIndexOf('.') + 1) : QByteArray();
            if (!folder && QFile::encodeName(QFile::decodeName(suffix)) == suffix && isIgnored(QFile::decodeName(suffix))) {
                verbose([&](QTextStream& s) { s << u"gather : ignored file=" << dir.path() << '/' << shownBytes(name); });
                continue;
            }
            const QString folderPath = relative(dir.absolutePath());
            project.unnamed.push_back(
                {(folderPath.isEmpty() ? QString() : folderPath + QLatin1Char('/')) + shownBytes(name), folder});
        }
        ::closedir(listing);
    }

    // Whether the folder is packed already, under its own path or through another link; such
    // a folder is not packed twice, and where it is reached again the line says where it is.
    bool isPacked(const QFileInfo& folder) const {
        const auto it = packed.constFind(folder.canonicalFilePath());
        if (it == packed.constEnd())
            return false;
        Log::w(LogType::App, [&](QTextStream& s) {
            s << u"gather : skipped link = " << folder.filePath() << u" -> "
              << (folder.isSymLink() ? linkTarget(folder) : folder.canonicalFilePath()) << u", packed as "
              << (it->isEmpty() ? QStringLiteral(".") : *it);
        });
        return true;
    }

    // A link that points out of the project (or nowhere) is not followed: a link to / would
    // pack the whole disk. Links within the project are followed.
    bool leavesProject(const QFileInfo& entry) const {
        if (!entry.isSymLink())
            return false;
        const QString target = entry.canonicalFilePath();
        if (!target.isEmpty() && (target == canonicalRoot || target.startsWith(canonicalRoot + QLatin1Char('/'))))
            return false;
        Log::w(LogType::App, [&](QTextStream& s) {
            s << u"gather : skipped link = " << entry.filePath() << u" -> " << linkTarget(entry);
        });
        return true;
    }

    // The target folder itself is the empty path.
    QString relative(const QString& absolutePath) const {
        const QString path = root.relativeFilePath(absolutePath);
        return path == QLatin1String(".") ? QString() : path;
    }

    bool isIgnored(const QString& suffix) const {
        for (const string_t& ignored : params.ignoreFileExtensions) {
            if (string_t::equals_nocase(ignored.q_str(), suffix))
                return true;
        }
        return false;
    }

    void verbose(const Log::Writer& writer) const {
        if (params.isVerboseMode)
            Log::i(LogType::App, writer);
    }

    const ArchiverParams& params;
    GatheredProject& project;
    const QDir root;
    const QString canonicalRoot;
    const QString output; // canonical; empty when nothing is there
    QHash<QString, QString> packed; // canonical path of each packed folder -> its path in the project
    std::vector<QFileInfo> links;   // links to folders in the project, not yet followed
};

} // namespace

GatheredProject gatherFiles(const ArchiverParams& params) {
    GatheredProject project;
    Gatherer gatherer(params, project);
    if (params.isVerboseMode) {
        Log::i(LogType::App, [&](QTextStream& s) {
            s << u"gather : from = " << QDir(params.targetPath).path();
        });
    }
    gatherer.run(QDir(params.targetPath));
    return project;
}

} // namespace jex::vesk
