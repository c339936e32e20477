#include "project_gatherer.h"

#include <jex/logging/log.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>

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

class Gatherer {
public:
    Gatherer(const ArchiverParams& params, GatheredProject& project)
        : params(params), project(project), root(QFileInfo(params.targetPath).absoluteFilePath()),
          canonicalRoot(root.canonicalPath()), output(QFileInfo(params.outputPath).canonicalFilePath()) {}

    void visit(const QDir& dir) {
        // A folder that no longer resolves (removed meanwhile) has nothing to list.
        const QString canonical = dir.canonicalPath();
        if (!canonical.isEmpty() && visited.contains(canonical))
            return;
        visited.insert(canonical);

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

        const QFileInfoList dirs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& sub : dirs) {
            if (!leavesProject(sub))
                visit(QDir(sub.filePath()));
        }
    }

private:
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
    QSet<QString> visited;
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
    gatherer.visit(QDir(params.targetPath));
    return project;
}

} // namespace jex::vesk
