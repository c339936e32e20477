#include "command_line.h"

#include "output_path.h"

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace jex::vesk {
namespace {

// A password's UTF-8 form longer than this cannot be carried by an archive anyway; the
// bound also keeps a key file such as a device from being read without end.
constexpr qint64 kMaxKeyFileBytes = 4096;

void error(const Log::Writer& writer) { Log::e(LogType::App, writer); }

void param(const char16_t* name, const QString& value) {
    Log::d(LogType::App, [&](QTextStream& s) { s << u"param : " << name << u" = " << value; });
}

void printTo(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The key file's text (UTF-8) without its closing line ends. Reads until the end rather
// than trusting the size, so a pipe (a shell's process substitution) works too.
bool readKeyFile(const QString& path, string_t& key) {
    const QFileInfo info(path);
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error([&](QTextStream& s) { s << u"Error : ファイル" << info.filePath() << u"を読み取りモードで開けませんでした"; });
        return false;
    }
    QByteArray bytes;
    char buffer[512];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0) {
            error([&](QTextStream& s) { s << u"Error : ファイル" << info.filePath() << u"の読み取りに失敗しました"; });
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<int>(n));
        if (bytes.size() > kMaxKeyFileBytes)
            break;
    }
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    // An empty key would silently give an archive without password.
    if (bytes.isEmpty() || bytes.size() > kMaxKeyFileBytes) {
        error([&](QTextStream& s) { s << u"Error : 暗号化キーファイル" << info.filePath() << u"が不正です"; });
        return false;
    }
    key = QString::fromUtf8(bytes);
    return true;
}

struct Options {
    QCommandLineOption key{QStringLiteral("k"), QString::fromUtf8("暗号化キー"), QStringLiteral("key")};
    QCommandLineOption keyFile{QStringLiteral("key-file"),
                               QString::fromUtf8("暗号化キーをファイルから読み込む(UTF-8、末尾の改行は除く)。"
                                                 "-kも--key-fileもない時は環境変数%1を使う")
                                   .arg(QLatin1String(kPasswordVariable)),
                               QStringLiteral("path")};
    QCommandLineOption out{QStringLiteral("o"), QString::fromUtf8("出力ファイル名(出力フォルダ名:-eオプション時)"),
                           QStringLiteral("out_file")};
    QCommandLineOption ignore{QStringLiteral("i"), QString::fromUtf8("アーカイブを無視する拡張子群"),
                              QStringLiteral("ignore_extentions")};
    QCommandLineOption removeComment{QStringLiteral("c"),
                                     QString::fromUtf8("JEXファイルからコメントを削除する(UTF-8でのみ正常動作)")};
    QCommandLineOption exportMode{QStringLiteral("e"),
                                  QString::fromUtf8("アーカイブせずにプロジェクトフォルダをエクスポートする")};
    QCommandLineOption extractMode{QStringLiteral("x"), QString::fromUtf8("アーカイブを解凍する")};
    QCommandLineOption verbose{QStringLiteral("v"), QString::fromUtf8("詳細な出力を有効にします")};
};

bool takeKey(const QCommandLineParser& parser, const Options& options, ArchiverParams& params) {
    const bool hasKey = parser.isSet(options.key);
    const bool hasKeyFile = parser.isSet(options.keyFile);
    if (hasKey && hasKeyFile) {
        error([&](QTextStream& s) {
            s << u"Error : オプション" << options.key.names().first() << u"と" << options.keyFile.names().first()
              << u"は同時に指定できません";
        });
        return false;
    }
    if (hasKeyFile) {
        // The file's path is logged, never the key itself.
        param(u"keyFile", parser.value(options.keyFile));
        return readKeyFile(parser.value(options.keyFile), params.cryptoKey);
    }
    if (hasKey) {
        Log::d(LogType::App, u"param : cryptoKey");
        params.cryptoKey = parser.value(options.key);
    } else if (qEnvironmentVariableIsSet(kPasswordVariable)) {
        Log::d(LogType::App, [](QTextStream& s) { s << u"param : cryptoKey from " << kPasswordVariable; });
        params.cryptoKey = qEnvironmentVariable(kPasswordVariable);
    }
    return true;
}

void takeFlags(const QCommandLineParser& parser, const Options& options, ArchiverParams& params) {
    if (parser.isSet(options.out)) {
        params.outputPath = parser.value(options.out);
        param(u"outputPath", params.outputPath);
    }
    for (const QString& value : parser.values(options.ignore)) {
        param(u"ignoreFileExtensions", value);
        for (const QString& part : value.split(QLatin1Char(','), Qt::KeepEmptyParts))
            params.ignoreFileExtensions.emplace_back(part);
    }
    if (parser.isSet(options.removeComment)) {
        params.isRemoveComment = true;
        param(u"isRemoveComment", QStringLiteral("true"));
    }
    if (parser.isSet(options.exportMode)) {
        params.mode = ArchiverMode::Export;
        param(u"mode", QStringLiteral("export"));
    }
    if (parser.isSet(options.extractMode)) {
        params.mode = ArchiverMode::Extract;
        param(u"mode", QStringLiteral("extract"));
    }
    if (parser.isSet(options.verbose)) {
        params.isVerboseMode = true;
        param(u"isVerboseMode", QStringLiteral("true"));
    }
}

bool takeTarget(const QCommandLineParser& parser, ArchiverParams& params) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() == 1)
        params.targetPath = positional.first();
    if (positional.size() > 1 || params.targetPath.empty()) {
        error([](QTextStream& s) { s << u"Error : 対象ディレクトリが不正です"; });
        return false;
    }
    param(u"targetPath", params.targetPath);
    return true;
}

bool settleOutput(const Options& options, ArchiverParams& params) {
    const QString target = params.targetPath;
    if (params.mode == ArchiverMode::Export) {
        if (params.outputPath.empty()) {
            error([&](QTextStream& s) {
                s << u"Error : オプション" << options.exportMode.names().first() << u"指定時は"
                  << options.out.names().first() << u"も併せて指定して下さい";
            });
            return false;
        }
        if (isSameOrInside(params.outputPath, target)) {
            error([](QTextStream& s) { s << u"Error : 対象フォルダまたはその階層下を出力フォルダに指定することはできません"; });
            return false;
        }
    } else if (params.outputPath.empty()) {
        // Relative, so the result lands in the current folder. An archive is extracted into the
        // folder of its name without its ".vesk", as unzip's users expect of a zip file.
        const QString suffix = QStringLiteral(".vesk");
        QString name = QFileInfo(target).fileName();
        if (params.mode == ArchiverMode::Extract && name.size() > suffix.size()
            && name.endsWith(suffix, Qt::CaseInsensitive))
            name.chop(suffix.size());
        else if (!name.isEmpty())
            name += suffix;
        params.outputPath = name.isEmpty() ? QStringLiteral("new.vesk") : name;
        if (params.isVerboseMode)
            Log::i(LogType::App, [&](QTextStream& s) { s << u"info : outputPath => " << params.outputPath; });
    }

    // Extraction makes its folder anew; nothing that is there already is replaced: not a
    // folder, and not a file named by a slip of the finger (a script of the project).
    if (params.mode == ArchiverMode::Extract) {
        const QFileInfo output(params.outputPath);
        if (output.exists() || output.isSymLink()) {
            error([&](QTextStream& s) {
                s << u"Error : 展開先" << params.outputPath << (output.isDir() ? u"は既にあるフォルダです。" : u"は既にあるファイルです。")
                  << u"展開先にはまだないフォルダを指定して下さい";
            });
            return false;
        }
    }
    // Preparing the output removes what is there: only a regular file may be, so that no
    // folder (the project itself, a parent of it, a user's data) is ever removed.
    if (!isReplaceableOutput(params.outputPath)) {
        error([&](QTextStream& s) {
            s << u"Error : 出力先" << params.outputPath << u"は通常のファイルではないため削除できません";
        });
        return false;
    }
    // Replacing it would destroy the very input of the run.
    if (isSameFile(params.outputPath, target)) {
        error([&](QTextStream& s) { s << u"Error : 対象" << target << u"を出力先に指定することはできません"; });
        return false;
    }
    // Inside the project only an old archive may be replaced, never one of its own files.
    if (params.mode == ArchiverMode::Archive && QFileInfo(params.outputPath).isFile()
        && isSameOrInside(params.outputPath, target) && !isArchiveFile(params.outputPath)) {
        error([&](QTextStream& s) {
            s << u"Error : 出力先" << params.outputPath << u"はアーカイブではないプロジェクトのファイルのため置き換えできません";
        });
        return false;
    }
    return true;
}

} // namespace

ArchiverParams parseArguments(const QStringList& arguments) {
    // The parser's help text names the program through the application object.
    JEX_ASSERT(QCoreApplication::instance() != nullptr);

    ArchiverParams params;
    const Options options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(
        "指定フォルダ以下をアーカイブしVESKファイルを作成します\n"
        "※ アーカイブの属性を定義するには指定フォルダ直下にproject.xmlを用意してください\n"
        "※ -eオプション指定時は-oオプションも必須です\n"
        "※ 暗号化キーは全てのアーカイブに共通の固定鍵でアーカイブ自体に格納されるため、"
        "アーカイブファイルを持つ人には内容を何も隠しません"));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOptions({options.key, options.keyFile, options.out, options.ignore, options.removeComment,
                       options.exportMode, options.extractMode, options.verbose});
    parser.addPositionalArgument(QStringLiteral("dir"), QString::fromUtf8("対象フォルダ"));

    if (!parser.parse(arguments)) {
        printTo(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + parser.errorText() +
                            QLatin1Char('\n'));
        params.failed = true;
        return params;
    }
    if (parser.isSet(help)) {
        printTo(stdout, parser.helpText());
        params.helpShown = true;
        return params;
    }

    params.failed = !takeKey(parser, options, params);
    if (params.failed)
        return params;
    takeFlags(parser, options, params);
    params.failed = !takeTarget(parser, params) || !settleOutput(options, params);
    return params;
}

} // namespace jex::vesk
