// Code generation of code sections and declarations: the main section and the sections
// that namespaces, classes, constants, methods and properties own, with their records.

#include "node_asm_support.h"

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/decl.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/types/assert.h>

namespace jex::compiler::jex5::ast {

using namespace node_asm;

code_section_id_t CodeSection::assemble(assemble::Context& ctx) const {
    Assembler as(ctx, *this);
    PositionAnchor anchor(as, position());
    const bool folded = mFolded;
    JEX_ASSERT(folded);

    const bool main = mSectionType == SectionType::Main;
    if (main)
        il(as, OpCode::PREP_SRC);
    const assemble::stack_state_serial_t mark = as.markStackState();
    for (const auto& stmt : mBody)
        stmt->assemble(as);
    as.checkStackState(mark);
    if (main) {
        switch (ctx.assembleMode()) {
        case assemble::AssembleMode::Normal:
            as.emitPush(Primitive::Void());
            as.emitRet();
            break;
        case assemble::AssembleMode::Eval:
            il(as, OpCode::HALT);
            break;
        }
    }
    return as.sectionId();
}

void TranslationUnit::assemble(assemble::Context& ctx) const {
    const code_section_id_t secId = section->assemble(ctx);
    JEX_ASSERT(secId.id() == 0);
}

void NamespaceDecl::decl(Assembler& as) const {
    assemble::Context& ctx = as.asmCtx();
    ns_section_id_t id;
    Bytecode::NamespaceSection& record = ctx.new_namespace(&id);
    {
        PositionAnchor anchor(as, position());
        il(as, OpCode::PREP_NS, Primitive::Integer(id.id()));
    }
    record.range = range();
    record.name = context().to_ns(fullName);
    record.implicitUsing = isPackage;
    record.annotationIds = annotations;
    record.section = section->assemble(ctx);
    for (const auto& constant : constants)
        record.constants.push_back(constant->decl(ctx));
    // Nested namespaces are prepared from the same section, each after its parent.
    for (const auto& ns : namespaces)
        ns->decl(as);
    for (const auto& klass : classes)
        klass->decl(ctx, id);
}

void ClassDecl::decl(assemble::Context& ctx, ns_section_id_t ns) const {
    Bytecode::ClassSection& record = ctx.new_class();
    record.range = range();
    record.classType = classType;
    record.name = context().to_qname(fullName);
    record.nsSection = ns;
    record.annotationIds = annotations;
    if (!superName.empty()) {
        if (classType == Bytecode::ClassType::Mixin)
            throw errors::Semantics_NotAllowedExtendsAtMixin(context().exp_msg(position(), string_t()));
        record.super = context().to_qname(superName);
        record.superAmbiguous = superName.isAmbiguous();
    }
    if (!superSubtype.empty())
        record.baseSymbol = superSubtype;
    for (const qname_id_t& mixin : mixins)
        record.mixins.emplace_back(context().to_qname(mixin), mixin.isAmbiguous());

    for (const auto& constant : constants)
        record.constants.push_back(constant->decl(ctx));
    symbol_t defaultProperty;
    for (const auto& property : properties) {
        auto [info, isDefault] = property->decl(ctx);
        // A later default property replaces an earlier one.
        if (isDefault)
            defaultProperty = info.name;
        record.properties.push_back(std::move(info));
    }
    // After the records, which their initialisation statements look up.
    for (const StaticInit& init : staticInits)
        record.properties[init.property].init = init.section->assemble(ctx);
    for (const auto& method : methods)
        record.methods.push_back(method->decl(ctx));
    if (!defaultProperty.empty())
        record.defProp = defaultProperty;
    // Last, so that the property initialisations of the body find their records.
    record.section = section->assemble(ctx);
}

Bytecode::ConstantInfo NamespaceConstantDecl::decl(assemble::Context& ctx) const {
    return Bytecode::ConstantInfo{range(), annotations, name, section->assemble(ctx)};
}

Bytecode::ConstantInfo ClassConstantDecl::decl(assemble::Context& ctx) const {
    return Bytecode::ConstantInfo{range(), annotations, name, section->assemble(ctx)};
}

Bytecode::MethodInfo MethodDecl::decl(assemble::Context& ctx) const {
    JEX_ASSERT(ownerClass);
    if (modifiers.isDefault())
        throw errors::Semantics_IllegalDefaultModifier(context().exp_msg(position(), string_t()));
    Bytecode::MethodInfo info;
    info.section = section->assemble(ctx);
    info.range = range();
    info.annotationIds = annotations;
    info.name = name;
    info.nodeType = nodeType;
    info.isStatic = modifiers.isStatic();
    return info;
}

std::pair<Bytecode::PropertyInfo, bool> PropertyDecl::decl(assemble::Context& ctx) const {
    JEX_ASSERT(ownerClass);
    JEX_ASSERT(getter);
    Bytecode::PropertyInfo info;
    info.getter = getter->assemble(ctx);
    if (setter)
        info.setter = setter->assemble(ctx);
    info.range = range();
    info.annotationIds = annotations;
    info.name = name;
    info.nodeType = nodeType;
    info.type = type;
    info.isStatic = modifiers.isStatic();
    return {std::move(info), modifiers.isDefault()};
}

void PropertyInitStmt::assemble(Assembler& as) const {
    JEX_ASSERT(decl->ownerClass);
    const auto [info, classIndex, propertyIndex] =
        as.asmCtx().findPropertyInfo(decl->ownerClass->fullName, decl->name);
    JEX_ASSERT_X(info != nullptr, "the property's record is missing");
    if (decl->variables.empty())
        return;
    PositionAnchor anchor(as, position());
    for (const VariablePart& variable : decl->variables) {
        if (variable.initValue)
            variable.initValue->assemble(as);
        else
            as.emitPush(Primitive::Null());
    }
    il(as, OpCode::PREP_PROP, Primitive::Integer(static_cast<long long>(classIndex)),
         Primitive::Integer(static_cast<long long>(propertyIndex)));
}

} // namespace jex::compiler::jex5::ast
