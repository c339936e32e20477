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
    UnitBuilder();

    // Adds a constant; its index.
    long long constant(Primitive value) {
        mUnit->src.constants.push_back(std::move(value));
        return static_cast<long long>(mUnit->src.constants.size() - 1);
    }
    // Adds a local variable without declared type; its id.
    long long variable(const char16_t* name);
    UnitBuilder& op(OpCode opc, std::vector<Primitive> operands = {}, OpFlags flags = OpFlags::None);
    // The section itself, for its try frames, visible-variable sets and breakable points.
    jex5::Bytecode::CodeSection& section() { return mUnit->codes[0]; }
    // The index the next instruction gets.
    std::uint32_t next() const { return static_cast<std::uint32_t>(mUnit->codes[0].instructions.size()); }
    std::shared_ptr<const vm::Executable> build();

    // Adds a symbol to the unit's table; its id.
    long long symbol(const char16_t* text) {
        return static_cast<long long>(mUnit->src.symbols.add(symbol_t(string_t(text))).id());
    }
    // A name-path operand: the symbols' ids, four little-endian bytes each.
    Primitive path(std::initializer_list<const char16_t*> names);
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
std::shared_ptr<const vm::Executable> compileScript(const QString& text, bool optimize = false);

// The unit of a script as the engine compiles a source for login or import: namespace and
// class declarations become sections that PREP_NS prepares; the main section ends with RET.
std::shared_ptr<const vm::Executable> compileModule(const QString& text,
                                                    const QUrl& url = QUrl(QStringLiteral("file:///test/module.jex")));

// A booted actor with classes, and frames run in it.
class VmTest : public ClassModelTest {
protected:
    explicit VmTest(ContextOptions options = ContextOptions::None) : ClassModelTest(options) {}

    std::unique_ptr<vm::StackFrame> frameOf(std::shared_ptr<const vm::Executable> unit,
                                            vm::StackFrame::Mode mode = vm::StackFrame::Mode::Normal);

    // Runs the frame until interpret answers false; the number of steps that answered true.
    int run(vm::StackFrame& frame, int limit = 10000);
};

} // namespace jex::test
