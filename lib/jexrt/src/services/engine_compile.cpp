// Source text to a runnable unit: the bytes are decoded as their byte-order mark, the
// declared character set or the actor's default says, then parsed and assembled.

#include <jexrt/runtime/engine.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/vm/executable.h>

#include <jexc/common/compiler_errors.h>
#include <jexc/common/source_holder.h>
#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <jex/logging/log.h>
#include <jex/types/codepage.h>
#include <jex/types/strings.h>

#include <QTextCodec>
#include <QTextStream>

#include <chrono>

namespace jex {

namespace jex5 = compiler::jex5;

namespace {

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The text of the bytes and whether their encoding is now settled.
string_t decodeSource(bool compat, const binary_t& source, const string_t& charset, bool& fixed) {
    const unsigned char* bytes = source.data();
    const std::size_t size = source.size();
    if (!charset.empty()) {
        // A declared character set decodes everything, a byte-order mark included; an unknown
        // one falls back to UTF-8 (a null codec).
        return strings::from(bytes, size, LocaleManager::findTextCodec(symbol_t(charset), false));
    }
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        fixed = true;
        return strings::from(bytes + 3, size - 3, nullptr);
    }
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        fixed = true;
        return strings::from(bytes + 2, size - 2, QTextCodec::codecForMib(1014)); // UTF-16LE
    }
    if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        fixed = true;
        return strings::from(bytes + 2, size - 2, QTextCodec::codecForMib(1013)); // UTF-16BE
    }
    // The previous generation's scripts are in the local 8-bit encoding; UTF-8 otherwise.
    return strings::from(bytes, size, compat ? localCodec() : nullptr);
}

} // namespace

std::shared_ptr<vm::Executable> Engine::compile(const binary_t& source, const QUrl& url, const string_t& charset,
                                                const string_t& resourceId, CompileOption options) const {
    const ActorContext& ctx = context();
    if (ctx.options(ContextOptions::DebuggingEnabled))
        options |= CompileOption::BreakPoints;
    const bool compat = ctx.isCompatMode() || any(options, CompileOption::CompatMode);
    bool fixed = false;
    string_t text = decodeSource(compat, source, charset, fixed);
    if (fixed)
        options |= CompileOption::FixedEncoding;

    const std::int64_t startNs = nowNs();
    const compiler::common::SourceHolder holder(url, std::move(text));
    jex5::Lexer lexer(holder);
    const bool designMode = ctx.isIdeDesignMode();
    jex5::ast::Context astCtx(lexer, designMode, compat);
    jex5::ParserOption parserOptions = compat ? jex5::ParserOption::CompatMode : jex5::ParserOption::None;
    if (any(options, CompileOption::FixedEncoding))
        parserOptions = parserOptions | jex5::ParserOption::EncodingFixed;
    jex5::Parser parser(astCtx, parserOptions);

    const std::int64_t parseStartNs = nowNs();
    if (!parser.parse()) {
        // An "@encoding" directive: the same bytes once more, decoded as it says.
        if (!parser.detectedEncoding().empty())
            return compile(source, url, parser.detectedEncoding(), resourceId, options | CompileOption::FixedEncoding);
        throw exceptions::Compiler::Syntax_SyntaxError(string_t(url.toString()), 1, 1,
                                                       string_t(u"unknown syntax error"));
    }
    const std::int64_t parseEndNs = nowNs();

    QDomDocument codeCompletionInfo;
    if (designMode)
        codeCompletionInfo = astCtx.exportCodeCompletionInfo();
    jex5::assemble::Context assembler(astCtx, any(options, CompileOption::Evaluation)
                                                  ? jex5::assemble::AssembleMode::Eval
                                                  : jex5::assemble::AssembleMode::Normal);
    assembler.setResourceId(resourceId);
    assembler.setEncrypted(any(options, CompileOption::Encrypted));
    assembler.setOptimizeLevel(jex5::assemble::OptimizeLevel::Full);
    if (any(options, CompileOption::BreakPoints))
        assembler.setBreakPointEnabled(true);
    jex5::bytecode_ptr_t bytecode = assembler.compile();
    const std::int64_t endNs = nowNs();

    Log::d(LogType::Compiler, [&](QTextStream& s) {
        s << "Compiled time:" << (endNs - startNs) / 1'000'000 << "[msec]"
          << " (parse:" << (parseEndNs - parseStartNs) / 1'000'000 << "[msec]"
          << ", gen:" << (endNs - parseEndNs) / 1'000'000 << "[msec])"
          << " [" << url.toString() << "]";
    });
    return std::make_shared<vm::Executable>(std::move(bytecode), std::move(codeCompletionInfo));
}

std::shared_ptr<vm::Executable> Engine::compile(const loader::Response& response, CompileOption options) const {
    const ActorContext& ctx = context();
    if (response.queryEncryptedFromHeader())
        options |= CompileOption::Encrypted;
    if (ctx.options(ContextOptions::DebuggingEnabled))
        options |= CompileOption::BreakPoints;
    // The previous generation ignored the declared character set.
    const bool compat = ctx.isCompatMode() || any(options, CompileOption::CompatMode);
    const string_t charset = compat ? string_t() : response.queryCharsetFromHeader();
    return compile(response.body(), response.url(), charset, response.queryResourceIdFromHeader(), options);
}

} // namespace jex
