// Construction of the declaration nodes. Declarations that own code build their sections
// here, taking over the statements the grammar hands them; holders set the owner pointers
// of what they hold.

#include <jexc/jex5/ast/decl.h>

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/types/assert.h>

#include <algorithm>
#include <utility>

namespace jex::compiler::jex5::ast {

using common::SourceRange;
using SectionType = Bytecode::SectionType;

namespace {

// A constant's section computes its value and returns it.
CodeSection* makeConstantSection(Decl& owner, ExprPtr value) {
    Context& context = owner.context();
    stmt_list_t body{context.make<ReturnStmt>(owner.range(), std::move(value))};
    return context.make<CodeSection>(owner.range(), SectionType::Constant, owner, std::move(body));
}

} // namespace

TranslationUnit::TranslationUnit(Context& context, stmt_list_t stmts) : Decl(context, context.src().range()) {
    section = context.make<CodeSection>(context.src().range(), SectionType::Main, *this, std::move(stmts));
}

NamespaceDecl::NamespaceDecl(Context& context, const SourceRange& range, annotation_ids_t annotations,
                             qname_id_t name, bool isPackage, DeclParts parts)
    : Decl(context, range), annotations(std::move(annotations)), name(std::move(name)), isPackage(isPackage),
      namespaces(std::move(parts.namespaces)), constants(std::move(parts.constants)),
      classes(std::move(parts.classes)) {
    if (isPackage) {
        // A package brings its own names into use for the code after it.
        parts.stmts.push_back(context.make<UsingNamespaceStmt>(SourceRange(position(), position()), qname_id_t()));
    }
    for (const auto& constant : constants)
        constant->ownerNamespace = this;
    section = context.make<CodeSection>(this->range(), SectionType::Namespace, *this, std::move(parts.stmts));
}

NamespaceConstantDecl::NamespaceConstantDecl(Context& context, const SourceRange& range,
                                             annotation_ids_t annotations, symbol_t name, ExprPtr value)
    : Decl(context, range), annotations(std::move(annotations)), name(std::move(name)) {
    section = makeConstantSection(*this, std::move(value));
}

ClassDecl::ClassDecl(Context& context, const SourceRange& range, annotation_ids_t annotations,
                     Bytecode::ClassType classType, symbol_t name, qname_id_t superName, symbol_t superSubtype,
                     std::vector<qname_id_t> mixins, DeclParts parts)
    : Decl(context, range), annotations(std::move(annotations)), classType(classType), name(std::move(name)),
      superName(std::move(superName)), superSubtype(std::move(superSubtype)), mixins(std::move(mixins)),
      constants(std::move(parts.constants)), properties(std::move(parts.properties)),
      methods(std::move(parts.methods)) {
    for (const auto& constant : constants)
        constant->ownerClass = this;
    for (const auto& property : properties)
        property->ownerClass = this;
    for (const auto& method : methods)
        method->ownerClass = this;
    stmt_list_t body;
    body.reserve(parts.stmts.size());
    for (auto& stmt : parts.stmts) {
        const auto* init = node_cast<PropertyInitStmt>(stmt);
        if (!init || !init->decl->modifiers.isStatic() || init->decl->variables.empty()) {
            body.push_back(std::move(stmt));
            continue;
        }
        const auto found = std::find(properties.begin(), properties.end(), init->decl);
        JEX_ASSERT(found != properties.end());
        PropertyDecl& property = *init->decl;
        auto own = context.make<CodeSection>(property.range(), SectionType::PropertyInit, property,
                                             stmt_list_t{std::move(stmt)});
        staticInits.push_back(StaticInit{static_cast<std::size_t>(found - properties.begin()), std::move(own)});
    }
    section = context.make<CodeSection>(this->range(), SectionType::Class, *this, std::move(body));
}

ClassConstantDecl::ClassConstantDecl(Context& context, const SourceRange& range, annotation_ids_t annotations,
                                     symbol_t name, ExprPtr value)
    : Decl(context, range), annotations(std::move(annotations)), name(std::move(name)) {
    section = makeConstantSection(*this, std::move(value));
}

PropertyDecl::PropertyDecl(Context& context, const SourceRange& range, annotation_ids_t annotations, symbol_t name,
                           Bytecode::NodeType nodeType, Modifiers modifiers, TypeInfo type, Part part)
    : Decl(context, range), annotations(std::move(annotations)), name(std::move(name)), nodeType(nodeType),
      modifiers(modifiers), type(std::move(type)) {
    JEX_ASSERT(part.getter);
    // The property's own variables are captured by both accessors.
    params_t captures;
    captures.reserve(part.variables.size());
    for (const VariablePart& variable : part.variables)
        captures.emplace_back(variable.name.sym, variable.range, variable.type);
    getter = context.make<CodeSection>(this->range(), SectionType::Getter, *this, TypeInfo(), captures, params_t(),
                                       std::move(part.getter->stmts));
    if (part.setter) {
        JEX_ASSERT(!part.setterValue.first.empty());
        const params_t params{param_t(part.setterValue.first, part.setterValue.second, TypeInfo())};
        setter = context.make<CodeSection>(this->range(), SectionType::Setter, *this, TypeInfo(), captures, params,
                                           std::move(part.setter->stmts));
    }
    variables = std::move(part.variables);
}

MethodDecl::MethodDecl(Context& context, const SourceRange& range, annotation_ids_t annotations, symbol_t name,
                       Bytecode::NodeType nodeType, Modifiers modifiers, TypeInfo returnType, const params_t& params,
                       BlockStmt* body)
    : Decl(context, range), annotations(std::move(annotations)), name(std::move(name)), nodeType(nodeType),
      modifiers(modifiers) {
    section = context.make<CodeSection>(body->range(), SectionType::Method, *this, std::move(returnType), params_t(),
                                        params, std::move(body->stmts));
}

FunctionDecl::FunctionDecl(Context& context, const SourceRange& range, annotation_ids_t annotations, symbol_t name,
                           bool isConst, TypeInfo returnType, std::vector<Capture> captures, const params_t& params,
                           BlockStmt* body)
    : Decl(context, range), annotations(std::move(annotations)), name(std::move(name)), isConst(isConst) {
    params_t captured;
    captured.reserve(captures.size());
    captureInits.reserve(captures.size());
    for (auto& [variable, init] : captures) {
        captured.push_back(std::move(variable));
        captureInits.push_back(std::move(init));
    }
    const SectionType type = this->name == sym(u"<lambda>") ? SectionType::Lambda : SectionType::Function;
    section = context.make<CodeSection>(body->range(), type, *this, std::move(returnType), captured, params,
                                        std::move(body->stmts));
    section->setConstant(isConst);
}

VariableDecl::VariableDecl(Context& context, VariablePart part)
    : Decl(context, part.range), annotations(std::move(part.annotations)), name(std::move(part.name)),
      type(std::move(part.type)), initValue(std::move(part.initValue)) {
    JEX_ASSERT(!name.empty());
}

AbstractObjectDecl::AbstractObjectDecl(Context& context, const SourceRange& range, qname_id_t className,
                                       symbol_t subtype, symbol_t mode, symbol_t name)
    : Decl(context, range), className(std::move(className)), subtype(std::move(subtype)), mode(std::move(mode)),
      name(std::move(name)) {}

ObjectDecl::ObjectDecl(Context& context, const SourceRange& range, qname_id_t className, symbol_t subtype,
                       symbol_t mode, ArgumentList args, const SourceRange& argRange, symbol_t name)
    : AbstractObjectDecl(context, range, std::move(className), std::move(subtype), std::move(mode), std::move(name)),
      args(std::move(args)), argRange(argRange) {}

ArrayObjectDecl::ArrayObjectDecl(Context& context, const SourceRange& range, qname_id_t className, symbol_t subtype,
                                 symbol_t mode, ExprPtr count, symbol_t name)
    : AbstractObjectDecl(context, range, std::move(className), std::move(subtype), std::move(mode), std::move(name)),
      count(std::move(count)) {}

} // namespace jex::compiler::jex5::ast
