#include "archiver.h"

#include "archiver_modes.h"
#include "command_line.h"
#include "file_io.h"
#include "output_path.h"
#include "project_gatherer.h"
#include "staged_folder.h"

#include <jex/archive/archive_stream.h>
#include <jex/logging/log.h>

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace jex::vesk {
namespace {

void info(const char16_t* text) { Log::i(LogType::App, text); }
void error(const char16_t* text) { Log::e(LogType::App, text); }

// Gathering a folder that is not there would give an empty result that looks like success.
bool targetFolderExists(const ArchiverParams& params) {
    const QFileInfo target(params.targetPath);
    if (target.isDir())
        return true;
    Log::e(LogType::App, [&](QTextStream& s) { s << u"Error : ディレクトリ" << target.filePath() << u"を発見できませんでした"; });
    return false;
}

// A file whose name is no text cannot be named by a path: packing or exporting the project
// without it would be a success that lacks it. Each is named; false when there is one.
bool everyNameIsText(const ArchiverParams& params, const GatheredProject& project, const char16_t* done) {
    const QDir target(params.targetPath);
    for (const GatheredProject::Unnamed& unnamed : project.unnamed) {
        Log::e(LogType::App, [&](QTextStream& s) {
            s << u"Error : " << (unnamed.folder ? u"フォルダ" : u"ファイル") << target.filePath(unnamed.shown)
              << u"の名前は文字として読めないため、" << (unnamed.folder ? u"その中身ごと" : u"") << done;
        });
    }
    return project.unnamed.empty();
}

int runArchive(const ArchiverParams& params) {
    info(u"収集中...");
    if (!targetFolderExists(params)) {
        error(u"Error : アーカイブに失敗しました");
        return ExitArchiveFailed;
    }
    const GatheredProject project = gatherFiles(params);
    info(u"アーカイブ中...");
    if (!everyNameIsText(params, project, u"アーカイブできません") || !archiveFiles(params, project.files)) {
        error(u"Error : アーカイブに失敗しました");
        return ExitArchiveFailed;
    }
    info(u"アーカイブが完了しました");
    return ExitSuccess;
}

int runExtract(const ArchiverParams& params) {
    info(u"読み取り中...");
    const QFileInfo source(params.targetPath);
    if (params.isVerboseMode)
        Log::i(LogType::App, [&](QTextStream& s) { s << u"import : from=" << source.filePath(); });
    QFile file;
    if (!openForReading(source, file)) {
        error(u"Error : 読み取りに失敗しました");
        return ExitReadFailed;
    }
    // Read entry by entry from the file, each bounded by what its data can produce and all
    // together by a budget that grows with the file.
    const std::uint64_t budget = extractionBudget(std::uint64_t(file.size()));
    archive::ArchiveReader archive(file, std::size_t(std::min<std::uint64_t>(budget, SIZE_MAX)));
    if (!archive.open()) {
        Log::e(LogType::App, [&](QTextStream& s) { s << u"Error : ファイル" << source.filePath() << u"はアーカイブではありません"; });
        error(u"Error : 読み取りに失敗しました");
        return ExitReadFailed;
    }
    info(u"解凍中...");
    StagedFolder staged(params.outputPath);
    if (!staged.create() || !extractArchive(params, archive, staged.dir()) || !staged.commit()) {
        error(u"Error : 解凍に失敗しました");
        return ExitExtractFailed;
    }
    info(u"解凍が完了しました");
    return ExitSuccess;
}

int runExport(const ArchiverParams& params) {
    info(u"収集中...");
    if (!targetFolderExists(params)) {
        error(u"Error : エクスポートに失敗しました");
        return ExitExportFailed;
    }
    const GatheredProject project = gatherFiles(params);
    info(u"エクスポート中...");
    if (!everyNameIsText(params, project, u"エクスポートできません")) {
        error(u"Error : エクスポートに失敗しました");
        return ExitExportFailed;
    }
    StagedFolder staged(params.outputPath);
    if (!staged.create() || !exportFiles(params, project, staged.dir()) || !staged.commit()) {
        error(u"Error : エクスポートに失敗しました");
        return ExitExportFailed;
    }
    info(u"エクスポートが完了しました");
    return ExitSuccess;
}

int runMode(const ArchiverParams& params) {
    // What is at the output stays until the run has succeeded: each mode writes beside it
    // and then puts its result in its place. It must be replaceable, though.
    info(u"出力準備中...");
    if (!canReplaceOutput(params.outputPath)) {
        error(u"Error : 出力先ディレクトリを削除出来ませんでした");
        return ExitOutputInUse;
    }
    switch (params.mode) {
    case ArchiverMode::Archive:
        return runArchive(params);
    case ArchiverMode::Extract:
        return runExtract(params);
    case ArchiverMode::Export:
        return runExport(params);
    }
    return ExitCommandLine;
}

} // namespace

int runArchiver(const QStringList& arguments) {
    Log::d(LogType::App, u">>> start <<<");
    const ArchiverParams params = parseArguments(arguments);
    if (params.helpShown)
        return ExitSuccess;
    const int code = params.failed ? int(ExitCommandLine) : runMode(params);
    Log::d(LogType::App, code == ExitSuccess ? u">>> end <<<" : u">>> stop <<<");
    return code;
}

} // namespace jex::vesk
