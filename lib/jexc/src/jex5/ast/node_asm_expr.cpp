// Code generation of expressions: every node pushes exactly one value, net. Operands of
// operators and call arguments are evaluated through Assembler::emitExprForReflect, so that
// inside a reflect initialiser every object they read is recorded as a dependency.

#include "node_asm_support.h"

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/types/assert.h>
#include <jex/types/qname.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace jex::compiler::jex5::ast {

using namespace node_asm;

namespace {

// An operand that a reflect initialiser records when it is a reference.
void tracked(Assembler& as, const ExprPtr& expr) {
    Assembler::emitExprForReflect(as, *expr);
}

OpCode arithmeticOpCode(BinaryOperatorType type) {
    switch (type) {
    case BinaryOperatorType::Add: return OpCode::ADD;
    case BinaryOperatorType::Subtract: return OpCode::SUB;
    case BinaryOperatorType::Multiply: return OpCode::MUL;
    case BinaryOperatorType::Divide: return OpCode::DIV;
    case BinaryOperatorType::Remainder: return OpCode::MOD;
    case BinaryOperatorType::Greater: return OpCode::GT;
    case BinaryOperatorType::GreaterEqual: return OpCode::GTE;
    case BinaryOperatorType::Less: return OpCode::LT;
    case BinaryOperatorType::LessEqual: return OpCode::LTE;
    case BinaryOperatorType::Equal: return OpCode::EQ;
    case BinaryOperatorType::NotEqual: return OpCode::NEQ;
    case BinaryOperatorType::StrictEqual: return OpCode::EQS;
    case BinaryOperatorType::StrictNotEqual: return OpCode::NEQS;
    case BinaryOperatorType::And: return OpCode::AND;
    case BinaryOperatorType::Or: return OpCode::OR;
    default: break;
    }
    JEX_ASSERT_X(false, "not an arithmetic operator");
    return OpCode::NOP;
}

CompoundOperatorType compoundType(BinaryOperatorType type) {
    return static_cast<CompoundOperatorType>(static_cast<int>(type) - static_cast<int>(BinaryOperatorType::AddAssign));
}

// Creates an object of a core collection class, unnamed and without arguments.
void defineCollection(Assembler& as, common::SourceLocation loc, const char16_t* className, std::size_t length) {
    const qname_id_t arrayClassName = as.symbolTable().add(qname_t::fromStringLiteral(className, length));
    JEX_ASSERT(!arrayClassName.empty());
    ObjectDecl::define(as, loc, arrayClassName);
}

// Sets element `key` of the collection on the stack and leaves the collection there.
void setElement(Assembler& as, const Primitive& key, const Expr& value) {
    as.emitDup();
    as.emitPush(key);
    il(as, OpCode::SUBSC, {Primitive::Void(), Primitive::Void(), Primitive::Void()});
    value.assemble(as);
    as.emitSet();
    as.emitPop();
}

} // namespace

// --- leaves ---

void Immediate::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    // The previous product generation handed string literals over as native strings.
    if (context().isCompatMode() && value.isString())
        as.emitPush(Primitive::NativeString(value.toNativeString()));
    else
        as.emitPush(value);
}

void DollarConstant::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    il(as, OpCode::GET_DCONST, symbolOperand(as, symbol));
}

void ExtResConstant::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    il(as, OpCode::GET_ECONST, symbolOperand(as, symbol));
}

void CustomConstant::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    Instruction::operands_t operands;
    operands.reserve(3 + spec.size());
    operands.push_back(symbolOperand(as, name));
    operands.push_back(Primitive::String(body));
    operands.push_back(Primitive::Integer(static_cast<long long>(spec.size())));
    for (const std::vector<symbol_t>& path : spec) {
        QString text;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (i)
                text += u'.';
            text += QString(path[i].str());
        }
        operands.push_back(Primitive::String(string_t(text)));
    }
    il(as, OpCode::NEW_CCONST, std::move(operands));
}

void NamedReference::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    if (!varId.empty())
        as.emitLoad(varId);
    else if (name.isSymbol())
        as.emitGetAny(name[0]);
    else
        as.emitGetNS(name);
}

void ThisReference::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    il(as, OpCode::GET_THIS);
}

void RootReference::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    il(as, OpCode::GET_ROOT);
}

void ParentReference::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    il(as, OpCode::GET_THIS);
    il(as, OpCode::GET_PARENT);
}

void SuperReference::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    JEX_ASSERT(!sym.empty());
    il(as, OpCode::GET_THIS);
    if (ownerName.empty())
        as.emitPush(Primitive::Null());
    else
        as.emitGetNS(ownerName);
    il(as, OpCode::GET_SUPER, symbolOperand(as, sym));
}

void ClassReference::assemble(Assembler&) const {
    // Only the right operand of instanceOf, which reads the name itself.
    JEX_ASSERT_X(false, "ClassReference cannot assemble");
}

// --- operators ---

void UnaryOperator::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    switch (type) {
    case UnaryOperatorType::Plus:
        operand->assemble(as);
        as.emitUnbox();
        return;
    case UnaryOperatorType::Negate:
        operand->assemble(as);
        il(as, OpCode::NEG, Primitive::Void());
        return;
    case UnaryOperatorType::Not:
        operand->assemble(as);
        il(as, OpCode::NOT, Primitive::Void());
        return;
    case UnaryOperatorType::PostIncrement:
    case UnaryOperatorType::PreIncrement:
    case UnaryOperatorType::PostDecrement:
    case UnaryOperatorType::PreDecrement: {
        IncrementOperatorType inc = IncrementOperatorType::PreIncrement;
        if (type == UnaryOperatorType::PostIncrement)
            inc = IncrementOperatorType::PostIncrement;
        else if (type == UnaryOperatorType::PreDecrement)
            inc = IncrementOperatorType::PreDecrement;
        else if (type == UnaryOperatorType::PostDecrement)
            inc = IncrementOperatorType::PostDecrement;
        operand->assemble(as);
        switch (operand->resultInfo.kind) {
        case ValueKind::LocalVariable:
            as.emitPop();
            as.emitInclSto(inc, operand->resultInfo.varId);
            return;
        case ValueKind::ObjectRef:
            as.emitInclSet(inc);
            return;
        default:
            throw errors::Semantics_NonAssignableLHS(errorAt(as, position()));
        }
    }
    default:
        throw errors::InternalError_InvalidUnaryOperator(errorAt(as, position()));
    }
}

namespace {

// What follows a chain link's left operand, whose value is on the stack: the right operand
// and the operation, or the short-circuit jumps around the right operand.
void assembleAfterLeft(Assembler& as, const BinaryOperator& link) {
    if (link.type != BinaryOperatorType::LogicalAnd && link.type != BinaryOperatorType::LogicalOr) {
        tracked(as, link.rhs);
        il(as, arithmeticOpCode(link.type), Primitive::Void(), Primitive::Void());
        return;
    }
    const jump_label_t interrupt = jump_label_t::issue(LabelType::ShortCircuitInterrupt);
    const jump_label_t end = jump_label_t::issue(LabelType::ShortCircuitEnd);
    as.emitJf(interrupt);
    if (link.type == BinaryOperatorType::LogicalAnd) {
        tracked(as, link.rhs);
        as.emitJump(end);
        as.emitLabel(interrupt);
        as.emitPush(Primitive::False());
    } else {
        as.emitPush(Primitive::True());
        as.emitJump(end);
        as.emitLabel(interrupt);
        tracked(as, link.rhs);
    }
    as.emitLabel(end);
}

} // namespace

void BinaryOperator::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    switch (type) {
    case BinaryOperatorType::Add:
    case BinaryOperatorType::Subtract:
    case BinaryOperatorType::Multiply:
    case BinaryOperatorType::Divide:
    case BinaryOperatorType::Remainder:
    case BinaryOperatorType::Greater:
    case BinaryOperatorType::GreaterEqual:
    case BinaryOperatorType::Less:
    case BinaryOperatorType::LessEqual:
    case BinaryOperatorType::Equal:
    case BinaryOperatorType::NotEqual:
    case BinaryOperatorType::StrictEqual:
    case BinaryOperatorType::StrictNotEqual:
    case BinaryOperatorType::And:
    case BinaryOperatorType::Or:
    case BinaryOperatorType::LogicalAnd:
    case BinaryOperatorType::LogicalOr: {
        // A chain is generated as the recursion would, each link at its own position, without
        // a native stack frame per link (a computed link needs no reflect tracking): a link's
        // code is its left operand's, then what follows it. The recursion's anchors would each
        // restore the position of the link above: so does the loop, and this operator's own
        // anchor restores the one before it.
        const BinaryOperatorChain links = chain();
        as.setPosition(links.back()->position());
        tracked(as, links.back()->lhs);
        for (std::size_t i = links.size(); i-- > 0;) {
            assembleAfterLeft(as, *links[i]);
            if (i > 0)
                as.setPosition(links[i - 1]->position());
        }
        return;
    }
    case BinaryOperatorType::NullCoalescing: {
        const jump_label_t end = jump_label_t::issue(LabelType::ShortCircuitEnd);
        tracked(as, lhs);
        as.emitJnn(end);
        tracked(as, rhs);
        as.emitLabel(end);
        return;
    }
    case BinaryOperatorType::AddAssign:
    case BinaryOperatorType::SubtractAssign:
    case BinaryOperatorType::MultiplyAssign:
    case BinaryOperatorType::DivideAssign:
    case BinaryOperatorType::RemainderAssign:
        assembleCompound(as);
        return;
    case BinaryOperatorType::Member:
        assembleMember(as);
        return;
    case BinaryOperatorType::InstanceOf: {
        const auto* klass = node_cast<ClassReference>(rhs);
        if (!klass)
            throw errors::Semantics_InvalidISOFOperatorRHS(errorAt(as, opRange.begin()));
        tracked(as, lhs);
        il(as, OpCode::ISOF, qnameOperand(as, klass->name));
        return;
    }
    case BinaryOperatorType::Assign:
        assembleAssign(as);
        return;
    case BinaryOperatorType::Reflect:
        lhs->assemble(as);
        assembleReflectRhs(as, rhs);
        as.emitPush(Primitive::Void());
        return;
    case BinaryOperatorType::StreamLeft:
    case BinaryOperatorType::StreamRight:
        tracked(as, lhs);
        tracked(as, rhs);
        il(as, type == BinaryOperatorType::StreamLeft ? OpCode::STREAM_L : OpCode::STREAM_R);
        return;
    case BinaryOperatorType::Subscript:
        tracked(as, lhs);
        tracked(as, rhs);
        il(as, OpCode::SUBSC, {Primitive::Void(), Primitive::Void(), Primitive::Void()});
        return;
    default:
        throw errors::InternalError_InvalidBinaryOperator(errorAt(as, position()));
    }
}

void BinaryOperator::assembleAssign(Assembler& as) const {
    switch (lhs->resultInfo.kind) {
    case ValueKind::Literal:
    case ValueKind::Constant:
        throw errors::Semantics_NonAssignableLHS(errorAt(as, opRange.begin()));
    case ValueKind::LocalVariable:
        rhs->assemble(as);
        lhs->assemble(as);
        as.emitPop();
        as.emitSto(lhs->resultInfo.varId);
        // The value of the assignment is the variable's new value.
        as.emitLoad(lhs->resultInfo.varId);
        return;
    case ValueKind::ObjectRef:
    case ValueKind::Computed:
        rhs->assemble(as);
        lhs->assemble(as);
        as.emitXchg();
        as.emitSet();
        return;
    }
    throw errors::Semantics_NonAssignableLHS(errorAt(as, opRange.begin()));
}

void BinaryOperator::assembleCompound(Assembler& as) const {
    const CompoundOperatorType op = compoundType(type);
    rhs->assemble(as);
    lhs->assemble(as);
    switch (lhs->resultInfo.kind) {
    case ValueKind::LocalVariable:
        as.emitPop();
        as.emitCompSto(op, lhs->resultInfo.varId);
        break;
    case ValueKind::ObjectRef:
        as.emitXchg();
        as.emitCompSet(op);
        break;
    default:
        throw errors::Semantics_NonAssignableLHS(errorAt(as, position()));
    }
    // A compound assignment has no value of its own.
    as.emitPush(Primitive::Void());
}

void BinaryOperator::assembleMember(Assembler& as) const {
    if (node_cast<ParentReference>(rhs)) {
        lhs->assemble(as);
        il(as, OpCode::GET_PARENT);
        return;
    }
    const auto* member = node_cast<NamedReference>(rhs);
    if (!member || !member->name.isSymbol())
        throw errors::Semantics_InvalidDotOperatorRHS(errorAt(as, opRange.begin()));
    lhs->assemble(as);
    as.emitGetProp(member->name[0]);
}

void BinaryOperator::assembleReflectRhs(Assembler& as, const ExprPtr& rhs) {
    assemble::Context& asmCtx = as.asmCtx();
    const common::SourceRange& range = rhs->range();
    auto initResolver = std::make_shared<VariableResolver>(&rhs->context());
    auto evalResolver = std::make_shared<VariableResolver>(&rhs->context());
    assemble::SectionInfo& initSection = asmCtx.new_section(Bytecode::SectionType::RefInit, range, string_t(u"ref_init"),
                                                            false, TypeInfo(), std::move(initResolver));
    assemble::SectionInfo& evalSection = asmCtx.new_section(Bytecode::SectionType::RefEval, range, string_t(u"ref_eval"),
                                                            true, TypeInfo(), std::move(evalResolver));
    Assembler init(asmCtx, initSection);
    Assembler eval(asmCtx, evalSection);
    PositionAnchor initAnchor(init, range.begin());
    PositionAnchor evalAnchor(eval, range.begin());
    const assemble::stack_state_serial_t initMark = init.markStackState();
    const assemble::stack_state_serial_t evalMark = eval.markStackState();

    // Every reference read while initialising becomes a dependency of the reflection.
    tracked(init, rhs);
    init.emitPop();
    tracked(eval, rhs);
    eval.emitRet();

    init.checkStackState(initMark);
    eval.checkStackState(evalMark);
    as.emitReflect(init.sectionId(), eval.sectionId());
}

void ConditionalOperator::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    const jump_label_t thenLabel = jump_label_t::issue(LabelType::IfTrue);
    const jump_label_t elseLabel = jump_label_t::issue(LabelType::IfFalse);
    const jump_label_t end = jump_label_t::issue(LabelType::IfEnd);
    tracked(as, condExpr);
    as.emitJf(elseLabel);
    as.emitLabel(thenLabel);
    tracked(as, thenExpr);
    as.emitJump(end);
    as.emitLabel(elseLabel);
    tracked(as, elseExpr);
    as.emitLabel(end);
}

void ConditionalVariableExpr::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    if (decl) {
        as.emitLoad(decl->define(as));
        return;
    }
    JEX_ASSERT_X(cond != nullptr, "a condition head without declaration or expression");
    cond->assemble(as);
}

// --- calls and creation ---

void CallFunction::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    const std::uint64_t groups = as.emitCallArgs(args);
    target->assemble(as);
    as.emitCall(groups);
}

void NewObject::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    decl->define(as, false);
}

void NewLambda::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    decl->define(as, false);
}

void ArrayLiteral::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    static constexpr char16_t kClass[] = u"JEX::Common::Core::Array";
    defineCollection(as, position(), kClass, std::size(kClass) - 1);
    for (std::size_t i = 0; i < elements.size(); ++i)
        setElement(as, Primitive::Integer(static_cast<long long>(i)), *elements[i]);
}

void MapLiteral::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    static constexpr char16_t kClass[] = u"JEX::Common::Core::Map";
    defineCollection(as, position(), kClass, std::size(kClass) - 1);
    for (const Entry& entry : entries)
        setElement(as, entry.first, *entry.second);
}

void ScopeExpr::assemble(Assembler& as) const {
    PositionAnchor anchor(as, position());
    as.emitBreakPoint(range(), visibleVarSetId);
    ref->assemble(as);
    assembleScope(as, range(), body);
}

void ScopeExpr::assembleScope(Assembler& as, const common::SourceRange& range, BlockStmt* body,
                              const ScopeHook& before, const ScopeHook& after) {
    PositionAnchor anchor(as, range.begin());
    as.emitPushThis();
    as.enterStackSaveScope(0, 1);
    if (before)
        before(as);
    body->assemble(as);
    if (after)
        after(as);
    as.leaveControlScope();
    as.emitPopThis();
}

void ScopeExpr::assembleScope(Assembler& as, const common::SourceRange& range, BlockStmt* body) {
    assembleScope(as, range, body, ScopeHook(), ScopeHook());
}

// --- declarations that expressions and declaration statements share ---

void ObjectDecl::define(Assembler& as, bool statement) const {
    define(as, position(), name, className, subtype, mode, args, direct, statement);
}

void ObjectDecl::define(Assembler& as, common::SourceLocation loc, const symbol_t& name, const qname_id_t& type,
                        const symbol_t& subtype, const symbol_t& mode, const ArgumentList& args, bool direct,
                        bool statement) {
    PositionAnchor anchor(as, loc);
    const std::uint64_t groups = as.emitCallArgs(args);
    il(as, OpCode::NEW_OBJ,
         {symbolOperand(as, name), qnameOperand(as, type), symbolOperand(as, subtype), symbolOperand(as, mode),
          Primitive::Integer(static_cast<long long>(groups)), Primitive::Void()},
         creationFlags(direct, statement));
}

void ObjectDecl::define(Assembler& as, common::SourceLocation loc, const qname_id_t& type) {
    define(as, loc, symbol_t(), type, symbol_t(), symbol_t(), ArgumentList(), false, false);
}

void ArrayObjectDecl::define(Assembler& as, bool statement) const {
    PositionAnchor anchor(as, position());
    if (count)
        count->assemble(as);
    else
        as.emitPush(Primitive::Integer(0));
    il(as, OpCode::NEW_ARR,
         {symbolOperand(as, name), qnameOperand(as, className), symbolOperand(as, subtype), symbolOperand(as, mode),
          Primitive::Void()},
         creationFlags(direct, statement));
}

code_section_id_t FunctionDecl::define(Assembler& as, bool statement) const {
    PositionAnchor anchor(as, position());
    const code_section_id_t body = section->assemble(as.asmCtx());
    for (const ExprPtr& init : captureInits) {
        if (init)
            init->assemble(as);
        else
            as.emitPush(Primitive::Void());
    }
    as.emitNewFunc(body, captureInits.size(), name, direct, statement);
    return body;
}

variable_id_t VariableDecl::define(Assembler& as) const {
    JEX_ASSERT(!varId.empty());
    JEX_ASSERT(!name.empty());
    PositionAnchor anchor(as, position());
    if (initValue)
        initValue->assemble(as);
    else
        as.emitPush(Primitive::Null());
    as.emitSto(varId);
    return varId;
}

} // namespace jex::compiler::jex5::ast
