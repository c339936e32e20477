// The semantic pass over declarations: annotation checks, full names, constructors and
// their implicit super constructor calls, and the code-completion records.

#include <jexc/jex5/ast/decl.h>

#include <jexc/common/compiler_errors.h>
#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/types/assert.h>

#include <vector>

namespace jex::compiler::jex5::ast {

using common::SourceRange;

namespace {

namespace errors = jex::exceptions::Compiler;

// Nothing of a declaration is folded when its annotations do not fit its kind.
void checkAnnotations(const ASTNode& node, AnnotationLocation location, const annotation_ids_t& ids) {
    Context& context = node.context();
    if (!context.isSemanticValidAnnotation(location, ids))
        throw errors::Semantics_IllegalAnnotationModifier(context.exp_msg(node.position(), string_t()));
}

qname_id_t qualify(const qname_id_t& outer, symbol_span_t inner) {
    qname_id_t name(outer.syms().toVector(), outer.isAmbiguous());
    name.append(inner);
    return name;
}

string_t flag(bool value) {
    return string_t(value ? u"1" : u"0");
}

} // namespace

void TranslationUnit::fold() {
    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled()) {
        SourceMetaInfo* root = context().makeMetaInfoNoParent(SourceRange(), sym(u"jex"));
        meta.set(root);
        // The root spans the whole text, comments and blanks at either end included.
        root->setRange(context().src().range());
    }
    section->fold();
}

void NamespaceDecl::fold(const qname_id_t& enclosing) {
    checkAnnotations(*this, AnnotationLocation::Namespace, annotations);
    fullName = qualify(enclosing, name.syms());

    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled()) {
        SourceMetaInfo* record = context().makeMetaInfo(range(), isPackage ? sym(u"package") : sym(u"namespace"));
        record->set(sym(u"name"), name);
        record->set(sym(u"full_name"), fullName);
        meta.set(record);
    }
    for (const auto& nested : namespaces)
        nested->fold(fullName);
    for (const auto& constant : constants)
        constant->fold();
    for (const auto& klass : classes)
        klass->fold(fullName);
    section->fold();
}

void NamespaceConstantDecl::fold() {
    checkAnnotations(*this, AnnotationLocation::NamespaceConstant, annotations);
    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled()) {
        JEX_ASSERT(!name.empty());
        const bool dollar = name.str().c_str()[0] == u'$';
        SourceMetaInfo* record =
            context().makeMetaInfo(range(), dollar ? sym(u"dollar_const") : sym(u"namespace_const"));
        record->set(sym(u"name"), name);
        meta.set(record);
    }
    section->fold();
}

void ClassDecl::fold(const qname_id_t& ns) {
    checkAnnotations(*this, AnnotationLocation::Class, annotations);
    fullName = qualify(ns, symbol_span_t(&name, 1));
    // Two classes of one name would make one class record shadow the other's members.
    context().declareClass(fullName, position());

    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled()) {
        SourceMetaInfo* record = context().makeMetaInfo(range(), sym(u"class"));
        record->set(sym(u"name"), name);
        record->set(sym(u"full_name"), fullName);
        if (!superName.empty())
            record->set(sym(u"super_name"), superName);
        meta.set(record);
    }
    for (const auto& constant : constants)
        constant->fold();
    for (const auto& property : properties)
        property->fold();
    for (const StaticInit& init : staticInits)
        init.section->fold();
    for (const auto& method : methods)
        method->fold();
    // After the methods, so that every constructor is complete when the body is folded.
    section->fold();
}

void ClassConstantDecl::fold() {
    checkAnnotations(*this, AnnotationLocation::ClassConstant, annotations);
    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled()) {
        SourceMetaInfo* record = context().makeMetaInfo(range(), sym(u"class_const"));
        record->set(sym(u"name"), name);
        meta.set(record);
    }
    section->fold();
}

void PropertyDecl::fold() {
    checkAnnotations(*this, AnnotationLocation::Property, annotations);
    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled()) {
        SourceMetaInfo* record = context().makeMetaInfo(range(), sym(u"property"));
        record->set(sym(u"name"), name);
        record->set(sym(u"propType"), type);
        record->set(sym(u"static"), flag(modifiers.isStatic()));
        record->set(sym(u"readable"), flag(getter != nullptr));
        record->set(sym(u"writable"), flag(setter != nullptr));
        meta.set(record);
    }
    if (getter)
        getter->fold();
    if (setter)
        setter->fold();
}

void MethodDecl::fold() {
    checkAnnotations(*this, AnnotationLocation::Method, annotations);
    JEX_ASSERT(ownerClass != nullptr);
    const symbol_t& init = sym(u"<init>");
    if (name == ownerClass->name)
        name = init;

    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled()) {
        SourceMetaInfo* record = context().makeMetaInfo(range(), sym(u"method"));
        record->set(sym(u"name"), name);
        record->set(sym(u"static"), flag(modifiers.isStatic()));
        meta.set(record);
    }
    section->fold();

    if (name != init || superInitCalled)
        return;
    // A constructor that calls no super constructor calls the default one first.
    const stmt_list_t& body = section->body();
    const auto at = body.empty() ? position() : body.front()->position();
    Context& ctx = context();
    auto super = ctx.make<SuperReference>(SourceRange(at, at), symbol_t());
    const SourceRange callRange(position(), position());
    auto call = ctx.make<CallFunction>(callRange, std::move(super), ArgumentList());
    section->push_front_and_fold(ctx.make<ExprStmt>(callRange, std::move(call)));
}

void FunctionDecl::fold(CodeSection& outer) {
    checkAnnotations(*this, AnnotationLocation::Function, annotations);
    FoldStack::Scope scope(outer.foldStack(), this);
    direct = scope.isDirectNode();

    FoldMetaStack::Scope meta(context(), false);
    if (context().isGenerateMetaInfoEnabled()) {
        const bool lambda = name == sym(u"<lambda>");
        SourceMetaInfo* record = context().makeMetaInfo(range(), lambda ? sym(u"lambda") : sym(u"function"));
        if (!lambda)
            record->set(sym(u"name"), name);
        record->set(sym(u"returnType"), section->resultType());
        meta.set(record);
    }
    // Captured values are evaluated where the function is made.
    for (const auto& init : captureInits) {
        if (init)
            init->fold(outer);
    }
    section->fold();
}

void VariableDecl::fold(CodeSection& section, SourceMetaInfo* record) {
    checkAnnotations(*this, AnnotationLocation::Variable, annotations);
    FoldStack::Scope scope(section.foldStack(), this);
    if (record && context().isGenerateMetaInfoEnabled()) {
        record->set(sym(u"name"), name.sym);
        record->set(sym(u"type"), type);
    }
    // Registered after the initial value, which therefore never reads the new variable.
    if (initValue)
        initValue->fold(section);
    varId = section.resolver()->add(name, type, annotations);
}

void AbstractObjectDecl::describe(SourceMetaInfo& record) const {
    record.set(sym(u"class"), className);
    record.set(sym(u"subtype"), subtype);
    record.set(sym(u"name"), name);
}

void ObjectDecl::fold(CodeSection& section, SourceMetaInfo* record) {
    FoldStack::Scope scope(section.foldStack(), this);
    direct = scope.isDirectNode();
    if (record && context().isGenerateMetaInfoEnabled()) {
        describe(*record);
        if (!args.empty()) {
            // The text between the parentheses.
            const SourceRange inner(argRange.begin() + 1, argRange.end() - 1);
            record->set(sym(u"initArgs"), context().src().substr(inner));
        }
    }
    for (const auto& arg : args)
        arg.first->fold(section);
}

void ArrayObjectDecl::fold(CodeSection& section, SourceMetaInfo* record) {
    FoldStack::Scope scope(section.foldStack(), this);
    direct = scope.isDirectNode();
    if (record && context().isGenerateMetaInfoEnabled()) {
        describe(*record);
        if (count)
            record->set(sym(u"initSubsc"), context().src().substr(count->range()));
    }
    if (count)
        count->fold(section);
}

} // namespace jex::compiler::jex5::ast
