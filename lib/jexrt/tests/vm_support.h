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

#include <memory>
#include <utility>
#include <vector>

namespace jex::test {

namespace jex5 = jex::compiler::jex5;
using jex5::OpCode;
using jex5::OpFlags;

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
    std::shared_ptr<const vm::Executable> build() { return std::make_shared<const vm::Executable>(mUnit); }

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

// A booted actor with classes, and frames run in it.
class VmTest : public ClassModelTest {
protected:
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
