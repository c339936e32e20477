// Parses arbitrary text as a script: every outcome must be a parse, an "@encoding" stop or a
// Compiler error (syntax, rejected construct, semantic check), never a crash, a fatal
// assertion or a hang.

#include <jexc/common/source_holder.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <jex/exception.h>

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

using namespace jex::compiler;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The parser bounds the tree's depth, so a long script is as safe as a short one; the
    // cap only keeps a run within its time.
    if (size < 1 || size > (1u << 20))
        return 0;
    // First byte: bit 0 encoding fixed, bit 1 compatibility mode, bit 2 meta information.
    // The rest is the text in UTF-8.
    const std::uint8_t flags = data[0];
    auto options = jex5::ParserOption::None;
    if (flags & 1)
        options = options | jex5::ParserOption::EncodingFixed;
    if (flags & 2)
        options = options | jex5::ParserOption::CompatMode;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));

    const common::SourceHolder source(QUrl(QStringLiteral("file:///fuzz.jex")), jex::string_t(text));
    jex5::Lexer lexer(source);
    jex5::ast::Context context(lexer, (flags & 4) != 0, (flags & 2) != 0);
    jex5::Parser parser(context, options);
    try {
        parser.parse();
    } catch (const jex::jex_exception&) {
        // A catalogued error is a proper answer to bad input.
    }
    return 0;
}
