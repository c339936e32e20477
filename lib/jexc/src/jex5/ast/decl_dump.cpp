// Diagnostic text dump of the declaration nodes: annotations first, then a heading line
// and the parts and sections one level deeper.

#include <jexc/jex5/ast/decl.h>

#include <jexc/jex5/ast/code.h>
#include <jexc/jex5/ast/context.h>
#include <jexc/jex5/ast/stmt.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex::compiler::jex5::ast {

namespace {

// "name" or "name : type" of a declared variable.
void writeVariable(QTextStream& s, const symbol_with_loc_t& name, const TypeInfo& type) {
    s << u"var @" << name.sym;
    if (!type.empty())
        s << u" : " << type.str();
}

} // namespace

void TranslationUnit::dump(QTextStream& s, int level) const {
    section->dump(s, level, string_t(u"main"));
}

void NamespaceDecl::dump(QTextStream& s, int level) const {
    dumpAnnotation(s, level, annotations);
    indent(s, level) << u"namespace " << combine(name) << ends;
    for (const auto& nested : namespaces)
        nested->dump(s, level + 1);
    for (const auto& constant : constants)
        constant->dump(s, level + 1);
    for (const auto& klass : classes)
        klass->dump(s, level + 1);
    section->dump(s, level + 1, string_t(u"body"));
}

void NamespaceConstantDecl::dump(QTextStream& s, int level) const {
    dumpAnnotation(s, level, annotations);
    indent(s, level) << u"const " << name << u" = " << ends;
    section->dump(s, level + 1, string_t(u"initValue"));
}

void ClassDecl::dump(QTextStream& s, int level) const {
    dumpAnnotation(s, level, annotations);
    indent(s, level);
    if (classType == Bytecode::ClassType::Mixin)
        s << u"mixin ";
    s << u"class " << name << ends;
    if (!superName.empty()) {
        indent(s, level + 1) << u" extends " << combine(superName);
        if (!superSubtype.empty())
            s << u" : " << superSubtype;
        s << ends;
    }
    if (!mixins.empty()) {
        indent(s, level + 1) << u" mixin ";
        for (std::size_t i = 0; i < mixins.size(); ++i) {
            if (i != 0)
                s << u", ";
            s << combine(mixins[i]);
        }
        s << ends;
    }
    for (const auto& constant : constants)
        constant->dump(s, level + 1);
    for (const auto& property : properties)
        property->dump(s, level + 1);
    for (const auto& method : methods)
        method->dump(s, level + 1);
    section->dump(s, level + 1, string_t(u"body"));
}

void ClassConstantDecl::dump(QTextStream& s, int level) const {
    dumpAnnotation(s, level, annotations);
    indent(s, level) << u"const " << name << u" = " << ends;
    section->dump(s, level + 1, string_t(u"initValue"));
}

void PropertyDecl::dump(QTextStream& s, int level) const {
    dumpAnnotation(s, level, annotations);
    indent(s, level) << modifiers.toString() << u"property " << name << ends;
    for (const VariablePart& variable : variables) {
        indent(s, level + 1);
        writeVariable(s, variable.name, variable.type);
        s << ends;
        if (variable.initValue)
            variable.initValue->dump(s, level + 2);
    }
    if (getter)
        getter->dump(s, level + 1, string_t(u"getter"));
    if (setter)
        setter->dump(s, level + 1, string_t(u"setter"));
}

void MethodDecl::dump(QTextStream& s, int level) const {
    dumpAnnotation(s, level, annotations);
    indent(s, level) << modifiers.toString() << u"method " << name << ends;
    section->dump(s, level + 1, string_t(u"body"));
}

void FunctionDecl::dump(QTextStream& s, int level) const {
    dumpAnnotation(s, level, annotations);
    indent(s, level) << u"function";
    if (direct)
        s << u" [direct]";
    s << ends;
    if (!name.empty()) {
        indent(s, level + 1) << u"name" << ends;
        indent(s, level + 2) << name << ends;
    }
    if (!captureInits.empty()) {
        indent(s, level + 1) << u"capture initExprs" << ends;
        for (const auto& init : captureInits) {
            if (init)
                init->dump(s, level + 2);
            else
                indent(s, level + 2) << u"<>" << ends;
        }
    }
    section->dump(s, level + 1, string_t(u"body"));
}

void VariableDecl::dump(QTextStream& s, int level) const {
    dumpAnnotation(s, level, annotations);
    indent(s, level);
    writeVariable(s, name, type);
    s << ends;
    if (initValue)
        initValue->dump(s, level + 1);
}

void AbstractObjectDecl::dumpType(QTextStream& s, int level) const {
    indent(s, level) << u"type" << ends;
    indent(s, level + 1) << combine(className);
    if (!subtype.empty())
        s << u" : " << subtype;
    s << ends;
}

void AbstractObjectDecl::dumpName(QTextStream& s, int level) const {
    if (!name.empty()) {
        indent(s, level) << u"name" << ends;
        indent(s, level + 1) << name << ends;
    }
}

void ObjectDecl::dump(QTextStream& s, int level) const {
    indent(s, level) << u"object";
    if (direct)
        s << u" [direct]";
    s << ends;
    dumpType(s, level + 1);
    if (!mode.empty()) {
        indent(s, level + 1) << u"mode" << ends;
        indent(s, level + 2) << mode << ends;
    }
    dumpName(s, level + 1);
    int i = 0;
    for (const auto& [arg, packed] : args) {
        indent(s, level + 1) << u"arg" << ++i;
        if (packed)
            s << u" (packed)";
        s << ends;
        arg->dump(s, level + 2);
    }
}

void ArrayObjectDecl::dump(QTextStream& s, int level) const {
    indent(s, level) << u"object[]";
    if (direct)
        s << u" [direct]";
    s << ends;
    dumpType(s, level + 1);
    dumpName(s, level + 1);
    indent(s, level + 1) << u"[]" << ends;
    if (count)
        count->dump(s, level + 2);
    else
        indent(s, level + 2) << u";" << ends;
}

} // namespace jex::compiler::jex5::ast
