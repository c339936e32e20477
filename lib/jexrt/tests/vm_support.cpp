#include "vm_support.h"

namespace jex::test {

UnitBuilder::UnitBuilder() : mUnit(std::make_shared<jex5::Bytecode>()) {
    mUnit->src.setSource(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/vm.jex")), string_t(u"")));
}

long long UnitBuilder::variable(const char16_t* name) {
    auto& section = mUnit->codes[0];
    jex5::Bytecode::VariableInfo info;
    info.varId = jex5::variable_id_t(static_cast<std::int64_t>(section.all_vars.size()));
    info.kind = jex5::Bytecode::kLocalVariable;
    info.name = symbol_t(string_t(name));
    section.all_vars.push_back(std::move(info));
    ++section.variable_num;
    return info.varId.id();
}

UnitBuilder& UnitBuilder::op(OpCode opc, std::vector<Primitive> operands, OpFlags flags) {
    mUnit->codes[0].instructions.emplace_back(opc, flags, compiler::common::SourceLocation(), std::move(operands));
    return *this;
}

std::shared_ptr<const vm::Executable> UnitBuilder::build() {
    return std::make_shared<const vm::Executable>(mUnit);
}

Primitive UnitBuilder::path(std::initializer_list<const char16_t*> names) {
    QByteArray bytes;
    for (const char16_t* name : names) {
        const auto id = static_cast<std::uint32_t>(symbol(name));
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(static_cast<char>((id >> shift) & 0xFF));
    }
    return Primitive::Binary(binary_t::fromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                 static_cast<std::size_t>(bytes.size())));
}

std::unique_ptr<vm::StackFrame> VmTest::frameOf(std::shared_ptr<const vm::Executable> unit, vm::StackFrame::Mode mode) {
    return std::make_unique<vm::StackFrame>(context(), mode, std::move(unit), jex5::code_section_id_t(0),
                                            Reference::Local<IJEXObject>(), namespace_t());
}

int VmTest::run(vm::StackFrame& frame, int limit) {
    vm::Interpreter interpreter(context(), frame);
    int steps = 0;
    while (steps < limit && interpreter.interpret())
        ++steps;
    return steps;
}

std::shared_ptr<const vm::Executable> compileScript(const QString& text, bool optimize) {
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

std::shared_ptr<const vm::Executable> compileModule(const QString& text,
                                                           const QUrl& url) {
    compiler::common::SourceHolder source(url, string_t(text));
    jex5::Lexer lexer(source);
    jex5::ast::Context context(lexer, false, false);
    jex5::Parser parser(context, jex5::ParserOption::None);
    EXPECT_TRUE(parser.parse());
    jex5::assemble::Context assembler(context, jex5::assemble::AssembleMode::Normal);
    return std::make_shared<const vm::Executable>(assembler.compile());
}

} // namespace jex::test
