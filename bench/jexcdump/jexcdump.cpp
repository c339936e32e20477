// jexcdump: writes everything the compiler makes of one script, for comparing two builds of
// the compiler byte for byte (bench/compiler_outputs). Not a user tool.
//
//   jexcdump [--fuzz-flags] FILE
//   jexcdump --bench-script [--compile-only]
//
// Writes to standard output, in this order: the parse outcome (the error's category, code,
// sub-code and message when one is raised); the syntax-tree dump with every node's range as
// begin and end line and column; the bytecode listing of the unit compiled at the full optimise level (the unit id, random
// per compilation, written as "{ID}"), or the compile error; then the outcome and the
// code-completion text of a second parse with meta information. With --fuzz-flags the first byte
// of the file holds the parser fuzzer's flags (bit 0 encoding fixed, bit 1 compatibility
// mode; the other bits are not used, both parses are always made) and the rest is the text, as the fuzzer reads its seeds.
// Exit status 0 whatever the script does; 2 on usage errors or an unreadable file.

#include <jexc/common/source_holder.h>
#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/bytecode_serializer.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <jex/exception.h>

#include "../script_generator.h"

#include <QFile>
#include <QString>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <cstring>

using namespace jex::compiler;

namespace {

QString describe(const jex::jex_exception& e) {
    return QStringLiteral("error %1 %2 %3: %4\n")
        .arg(QString(e.category().str()))
        .arg(e.code())
        .arg(e.sub_code())
        .arg(QString(e.message()));
}

struct Options {
    jex5::ParserOption parser = jex5::ParserOption::None;
    bool compat = false;
};

// One parse of the text and what it makes: without meta information the tree dump and the
// bytecode listing, with it the code-completion text.
void parseAndCompile(const QString& text, const Options& options, bool metaInfo, QTextStream& out,
                     bool dump = true) {
    const common::SourceHolder source(QUrl(QStringLiteral("file:///dump.jex")), jex::string_t(text));
    jex5::Lexer lexer(source);
    jex5::ast::Context context(lexer, metaInfo, options.compat);
    jex5::Parser parser(context, options.parser);
    try {
        if (!parser.parse()) {
            out << "parse stopped; detected encoding \"" << QString(parser.detectedEncoding()) << "\"\n";
            return;
        }
    } catch (const jex::jex_exception& e) {
        out << "parse " << describe(e);
        return;
    }
    out << "parsed\n";
    if (metaInfo) {
        out << "== code completion\n" << context.exportCodeCompletionText() << "\n";
        return;
    }
    if (dump) {
        out << "== tree\n";
        context.dump(out);
    }
    out << "== bytecode\n";
    try {
        jex5::assemble::Context assembler(context, jex5::assemble::AssembleMode::Normal);
        assembler.setOptimizeLevel(jex5::assemble::OptimizeLevel::Full);
        const jex5::bytecode_ptr_t unit = assembler.compile();
        if (!dump)
            return;
        QString listing;
        QTextStream s(&listing);
        jex5::BytecodeSerializer(unit).dump(s);
        s.flush();
        out << listing.replace(unit->id.toString(), QStringLiteral("{ID}"));
    } catch (const jex::jex_exception& e) {
        out << "compile " << describe(e);
    }
}

} // namespace

int main(int argc, char** argv) {
    bool fuzzFlags = false, benchScript = false, compileOnly = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fuzz-flags") == 0)
            fuzzFlags = true;
        else if (std::strcmp(argv[i], "--bench-script") == 0)
            benchScript = true;
        else if (std::strcmp(argv[i], "--compile-only") == 0)
            compileOnly = true;
        else
            path = argv[i];
    }
    if (!path && !benchScript) {
        std::fprintf(stderr, "usage: jexcdump [--fuzz-flags] FILE | jexcdump --bench-script\n");
        return 2;
    }
    QByteArray bytes;
    if (benchScript) {
        bytes = jex::bench::generatedScript().toUtf8();
    } else {
        QFile file(QString::fromLocal8Bit(path));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "jexcdump: cannot read %s\n", path);
            return 2;
        }
        bytes = file.readAll();
    }
    Options options;
    if (fuzzFlags && !bytes.isEmpty()) {
        const auto flags = static_cast<unsigned char>(bytes[0]);
        bytes.remove(0, 1);
        if (flags & 1)
            options.parser = options.parser | jex5::ParserOption::EncodingFixed;
        if (flags & 2) {
            options.parser = options.parser | jex5::ParserOption::CompatMode;
            options.compat = true;
        }
    }
    const QString text = QString::fromUtf8(bytes);

    if (compileOnly) {
        QString ignored;
        QTextStream sink(&ignored);
        parseAndCompile(text, options, false, sink, false);
        return 0;
    }
    QFile stdoutFile;
    stdoutFile.open(stdout, QIODevice::WriteOnly);
    QTextStream out(&stdoutFile);
    out.setCodec("UTF-8");
    parseAndCompile(text, options, false, out);
    out << "== with meta information\n";
    parseAndCompile(text, options, true, out);
    out.flush();
    return 0;
}
