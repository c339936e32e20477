#include "class_support.h"
#include "support/log_capture.h"

#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/vm/executable.h>

#include <jexc/common/compiler_errors.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/opcode.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextCodec>
#include <QUrl>

#include <memory>
#include <string>

namespace jex::test {
namespace {

using compiler::jex5::OpCode;

const QUrl kUrl(QStringLiteral("file:///test/compile.jex"));

QByteArray encoded(const char* codecName, const QString& text) {
    return QTextCodec::codecForName(codecName)->fromUnicode(text);
}

class EngineCompile : public ClassModelTest {
protected:
    explicit EngineCompile(ContextOptions options = ContextOptions::None) : ClassModelTest(options) {}

    Engine& engine() { return context().engine(); }

    std::shared_ptr<vm::Executable> compile(const QByteArray& bytes, const char16_t* charset = u"",
                                            CompileOption options = CompileOption::None) {
        return engine().compile(binary_t(bytes), kUrl, string_t(charset), string_t(), options);
    }
    static QString sourceOf(const std::shared_ptr<vm::Executable>& unit) { return unit->bytecode->src.code().q_str(); }
    static OpCode lastOpOfMain(const std::shared_ptr<vm::Executable>& unit) {
        return unit->bytecode->code(compiler::jex5::code_section_id_t(0)).instructions.back().opc();
    }
};

class EngineCompileDebugging : public EngineCompile {
protected:
    EngineCompileDebugging() : EngineCompile(ContextOptions::DebuggingEnabled) {}
};

class EngineCompileCompat : public EngineCompile {
protected:
    EngineCompileCompat() : EngineCompile(ContextOptions::CompatMode) {}
};

struct DecodingCase {
    const char* name;
    QByteArray bytes;
    const char16_t* charset;
    QString expected;
};

TEST_F(EngineCompile, DecodesByByteOrderMarkThenDeclaredCharsetThenUtf8) {
    const QString text = QStringLiteral("x = \"日本é\";");
    const QString directive = QStringLiteral("@encoding \"Shift_JIS\"\n") + text;
    const QString japanese = QStringLiteral("@encoding \"Shift_JIS\"\nx = \"日本\";");
    const DecodingCase cases[] = {
        // The mark settles the encoding: the directive is not obeyed.
        {"utf-8 mark", QByteArray("\xEF\xBB\xBF") + directive.toUtf8(), u"", directive},
        {"utf-16le mark", QByteArray("\xFF\xFE") + encoded("UTF-16LE", text), u"", text},
        {"utf-16be mark", QByteArray("\xFE\xFF") + encoded("UTF-16BE", text), u"", text},
        {"no mark", text.toUtf8(), u"", text},
        // Without a mark the directive makes a second decoding with the charset it names.
        {"directive", encoded("Shift_JIS", japanese), u"", japanese},
        {"declared charset", encoded("ISO-8859-1", QStringLiteral("x = \"é\";")), u"iso-8859-1",
         QStringLiteral("x = \"é\";")},
        {"unknown charset", text.toUtf8(), u"x-no-such-charset", text},
        {"empty", QByteArray(), u"", QString()},
        {"mark only", QByteArray("\xEF\xBB\xBF"), u"", QString()},
    };
    for (const DecodingCase& c : cases)
        EXPECT_EQ(sourceOf(compile(c.bytes, c.charset)), c.expected) << c.name;
}

TEST_F(EngineCompile, ShortInputsAreNoMarks) {
    // One byte of a two-byte mark is text, not a mark.
    EXPECT_THROW(compile(QByteArray("\xFF")), jex_exception);
    EXPECT_EQ(sourceOf(compile(QByteArray("1;"))), QStringLiteral("1;"));
}

TEST_F(EngineCompile, WritesTheCompileTimeLine) {
    LogRecorder log;
    compile(QByteArray("x = 1;"));
    const auto lines = log.find(LogLevel::Debug, LogType::Compiler, QStringLiteral("Compiled time:"));
    ASSERT_EQ(lines.size(), 1u);
    const QRegularExpression form(QStringLiteral(
        R"(^Compiled time:\d+\[msec\] \(parse:\d+\[msec\], gen:\d+\[msec\]\) \[file:///test/compile\.jex\]$)"));
    EXPECT_TRUE(form.match(lines.front()).hasMatch()) << lines.front().toStdString();
}

TEST_F(EngineCompile, OptionsReachTheUnit) {
    const QByteArray source("x = 1;\nx + 1;");
    EXPECT_EQ(lastOpOfMain(compile(source)), OpCode::RET);
    EXPECT_EQ(lastOpOfMain(compile(source, u"", CompileOption::Evaluation)), OpCode::HALT);

    EXPECT_FALSE(compile(source)->bytecode->encrypted);
    EXPECT_TRUE(compile(source, u"", CompileOption::Encrypted)->bytecode->encrypted);

    // The unit must outlive the section read from it.
    const auto plainUnit = compile(source);
    EXPECT_TRUE(plainUnit->bytecode->code(compiler::jex5::code_section_id_t(0)).breakablePoints.empty());
    const auto debugUnit = compile(source, u"", CompileOption::BreakPoints);
    EXPECT_FALSE(debugUnit->bytecode->code(compiler::jex5::code_section_id_t(0)).breakablePoints.empty());

    const auto withId = engine().compile(binary_t(source), kUrl, string_t(), string_t(u"rid-7"), CompileOption::None);
    EXPECT_EQ(withId->bytecode->src.resourceId, string_t(u"rid-7"));
    EXPECT_EQ(withId->bytecode->src.url(), kUrl);
}

TEST_F(EngineCompileDebugging, TheDebuggingOptionCompilesBreakablePoints) {
    const auto unit = compile(QByteArray("x = 1;"));
    EXPECT_FALSE(unit->bytecode->code(compiler::jex5::code_section_id_t(0)).breakablePoints.empty());
}

TEST_F(EngineCompile, SyntaxErrorsPassThrough) {
    try {
        compile(QByteArray("x = ;"));
        FAIL() << "no syntax error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::Compiler::is_Syntax_SyntaxError(e));
    }
}

TEST_F(EngineCompile, ResponseHeadersSetCharsetResourceIdAndEncryption) {
    loader::Response response(loader::Request(kUrl), 200,
                              binary_t(encoded("ISO-8859-1", QStringLiteral("x = \"é\";"))));
    response.setHeader(symbol_t(string_t(u"content-type")), string_t(u"text/plain; charset=\"ISO-8859-1\""));
    response.setHeader(symbol_t(string_t(u"X-Norvane-Resource-Id")), string_t(u"res-1"));
    const auto plain = engine().compile(response);
    EXPECT_EQ(sourceOf(plain), QStringLiteral("x = \"é\";"));
    EXPECT_EQ(plain->bytecode->src.resourceId, string_t(u"res-1"));
    EXPECT_FALSE(plain->bytecode->encrypted);

    response.setHeader(symbol_t(string_t(u"X-JEX-Archive")), string_t(u"encrypted"));
    EXPECT_TRUE(engine().compile(response)->bytecode->encrypted);
}

TEST_F(EngineCompileCompat, CompatibilityModeUsesTheLocalCodePageAndIgnoresTheDeclaredCharset) {
    const QByteArray bytes("x = \"\xE9\";");
    const QString local = QTextCodec::codecForLocale()->toUnicode(bytes);
    EXPECT_EQ(sourceOf(compile(bytes)), local);
    loader::Response response(loader::Request(kUrl), 200, binary_t(bytes));
    response.setHeader(symbol_t(string_t(u"Content-Type")), string_t(u"text/plain; charset=ISO-8859-1"));
    EXPECT_EQ(sourceOf(engine().compile(response)), local);
    // A mark still decides.
    EXPECT_EQ(sourceOf(compile(QByteArray("\xEF\xBB\xBF") + QStringLiteral("x = \"é\";").toUtf8())),
              QStringLiteral("x = \"é\";"));
}

} // namespace
} // namespace jex::test
