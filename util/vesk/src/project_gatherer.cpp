#include "project_gatherer.h"

#include <jex/logging/log.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace jex::vesk {
namespace {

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
            s << u"gather : skipped link = " << entry.filePath() << u" -> " << entry.symLinkTarget();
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
