#include <jexc/jex5/asm/assembler.h>

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/expr.h>

namespace jex::compiler::jex5::assemble {

namespace {

// The name of every reflect target; made once for the whole process.
const symbol_t& reflectTargetSymbol() {
    static const symbol_t symbol = symbol_t::intern(symbol_t::fromString(string_t(u"<refl_tgt>")));
    return symbol;
}

} // namespace

std::uint64_t Assembler::emitCallArgs(const std::vector<std::pair<ast::Expr*, bool>>& args) {
    std::uint64_t run = 0;
    std::uint64_t groups = 0;
    for (const auto& [expr, expand] : args) {
        if (expand) {
            if (run > 0) {
                emitPush(Primitive::Integer(static_cast<long long>(run)));
                ++groups;
            }
            emitExprForReflect(*this, *expr);
            emitExpand();
            ++groups;
            run = 0;
        } else {
            emitExprForReflect(*this, *expr);
            ++run;
        }
    }
    if (run > 0) {
        emitPush(Primitive::Integer(static_cast<long long>(run)));
        return groups + 1;
    }
    return groups;
}

void Assembler::emitExprForReflect(Assembler& assembler, const ast::Expr& expr) {
    jex::_finally_action after = prepareEmitExprForReflect(assembler, expr);
    expr.assemble(assembler);
}

jex::_finally_action Assembler::prepareEmitExprForReflect(Assembler& assembler, const ast::Expr& expr) {
    if (assembler.sectionType() != Bytecode::SectionType::RefInit || expr.resultInfo.kind != ast::ValueKind::ObjectRef)
        return jex::_finally_action();
    // Each reference read while the initialiser runs gets its own target variable.
    const variable_id_t target =
        assembler.variableResolver().addReflectTarget(symbol_with_loc_t(reflectTargetSymbol()), {});
    const common::SourceLocation at = expr.range().begin();
    return jex::_finally_action([&assembler, target, at] {
        PositionAnchor anchor(assembler, at);
        assembler.emitDup();
        assembler.emitIL(OpCode::ADD_REFLT, Primitive::Integer(target.id()));
    });
}

} // namespace jex::compiler::jex5::assemble
