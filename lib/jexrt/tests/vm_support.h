#pragma once

// Code for the virtual machine's tests: units assembled by hand, one instruction at a time,
// and units compiled from script text; a booted actor to run them in.

#include "class_support.h"

#include <jexrt/vm/executable.h>
#include <jexrt/vm/interpreter.h>
#include <jexrt/vm/stack_frame.h>

#include <jexc/common/source_holder.h>
#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/lexer.h>
#include <jexc/jex5/parser.h>

#include <QUrl>

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {

namespace jex5 = jex::compiler::jex5;
using jex5::OpCode;
using jex5::OpFlags;

// A value as the VM tests compare it: its human-readable text.
inline std::string text(const Variant& value) {
    return str(value.toHRString());
}

// One whole script of a table-driven test and the lines it is expected to report.
struct Program {
    const char* what;
    const char* source;
    std::vector<std::string> expected;
};

inline void PrintTo(const Program& p, std::ostream* os) {
    *os << p.what;
}

// A one-section unit built by hand: constants, variables, then instructions.
class UnitBuilder {
public:
    UnitBuilder() : mUnit(std::make_shared<jex5::Bytecode>()) {
        mUnit->src.setSource(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/vm.jex")),
                                                            string_t(u"")));
    }

    // Adds a constant; its index.
    long long constant(Primitive value) {
        mUnit->src.constants.push_back(std::move(value));
        return static_cast<long long>(mUnit->src.constants.size() - 1);
    }
    // Adds a local variable without declared type; its id.
    long long variable(const char16_t* name) {
        auto& section = mUnit->codes[0];
        jex5::Bytecode::VariableInfo info;
        info.varId = jex5::variable_id_t(static_cast<std::int64_t>(section.all_vars.size()));
        info.kind = jex5::Bytecode::kLocalVariable;
        info.name = symbol_t(string_t(name));
        section.all_vars.push_back(std::move(info));
        ++section.variable_num;
        return info.varId.id();
    }
    UnitBuilder& op(OpCode opc, std::vector<Primitive> operands = {}, OpFlags flags = OpFlags::None) {
        mUnit->codes[0].instructions.emplace_back(opc, flags, compiler::common::SourceLocation(),
                                                  std::move(operands));
        return *this;
    }
    // The section itself, for its try frames, visible-variable sets and breakable points.
    jex5::Bytecode::CodeSection& section() { return mUnit->codes[0]; }
    // The index the next instruction gets.
    std::uint32_t next() const { return static_cast<std::uint32_t>(mUnit->codes[0].instructions.size()); }
    std::shared_ptr<const vm::Executable> build() { return std::make_shared<const vm::Executable>(mUnit); }

    // Adds a symbol to the unit's table; its id.
    long long symbol(const char16_t* text) {
        return static_cast<long long>(mUnit->src.symbols.add(symbol_t(string_t(text))).id());
    }
    // A name-path operand: the symbols' ids, four little-endian bytes each.
    Primitive path(std::initializer_list<const char16_t*> names) {
        QByteArray bytes;
        for (const char16_t* name : names) {
            const auto id = static_cast<std::uint32_t>(symbol(name));
            for (int shift = 0; shift < 32; shift += 8)
                bytes.append(static_cast<char>((id >> shift) & 0xFF));
        }
        return Primitive::Binary(binary_t::fromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     static_cast<std::size_t>(bytes.size())));
    }
    // The unit itself, for tables that no helper fills (classes, namespaces, sections).
    jex5::Bytecode& unit() { return *mUnit; }

private:
    std::shared_ptr<jex5::Bytecode> mUnit;
};

inline Primitive I(long long v) {
    return Primitive::Integer(v);
}

// The unit of a script in evaluation mode: each expression statement stores its value as the
// result and the main section ends with HALT.
inline std::shared_ptr<const vm::Executable> compileScript(const QString& text, bool optimize = false) {
    compiler::common::SourceHolder source(QUrl(QStringLiteral("file:///test/script.jex")), string_t(text));
    jex5::Lexer lexer(source);
    jex5::ast::Context context(lexer, false, false);
    jex5::Parser parser(context, jex5::ParserOption::None);
    EXPECT_TRUE(parser.parse());
    jex5::assemble::Context assembler(context, jex5::assemble::AssembleMode::Eval);
    if (optimize)
        assembler.setOptimizeLevel(jex5::assemble::OptimizeLevel::Full);
    return std::make_shared<const vm::Executable>(assembler.compile());
}

// The unit of a script as the engine compiles a source for login or import: namespace and
// class declarations become sections that PREP_NS prepares; the main section ends with RET.
inline std::shared_ptr<const vm::Executable> compileModule(const QString& text,
                                                           const QUrl& url = QUrl(QStringLiteral("file:///test/module.jex"))) {
    compiler::common::SourceHolder source(url, string_t(text));
    jex5::Lexer lexer(source);
    jex5::ast::Context context(lexer, false, false);
    jex5::Parser parser(context, jex5::ParserOption::None);
    EXPECT_TRUE(parser.parse());
    jex5::assemble::Context assembler(context, jex5::assemble::AssembleMode::Normal);
    return std::make_shared<const vm::Executable>(assembler.compile());
}

// A booted actor with classes, and frames run in it.
class VmTest : public ClassModelTest {
protected:
    explicit VmTest(ContextOptions options = ContextOptions::None) : ClassModelTest(options) {}

    std::unique_ptr<vm::StackFrame> frameOf(std::shared_ptr<const vm::Executable> unit,
                                            vm::StackFrame::Mode mode = vm::StackFrame::Mode::Normal) {
        return std::make_unique<vm::StackFrame>(context(), mode, std::move(unit), jex5::code_section_id_t(0),
                                                Reference::Local<IJEXObject>(), namespace_t());
    }

    // Runs the frame until interpret answers false; the number of steps that answered true.
    int run(vm::StackFrame& frame, int limit = 10000) {
        vm::Interpreter interpreter(context(), frame);
        int steps = 0;
        while (steps < limit && interpreter.interpret())
            ++steps;
        return steps;
    }
};

} // namespace jex::test
