#pragma once

// Declaration nodes of the jex5 syntax tree: the translation unit at the root, namespaces
// and packages, constants, classes with their properties and methods, functions and
// lambdas, variables and the declared objects of the object tree. Declarations that own
// code build their code sections when constructed; their fold checks annotations,
// completes full names, turns a method named like its class into the constructor
// "<init>" (with an implicit super constructor call when its body makes none) and writes
// the code-completion records.

#include <jexc/common/source_location.h>
#include <jexc/jex5/ast/expr.h>
#include <jexc/jex5/ast/node.h>
#include <jexc/jex5/ast/types.h>
#include <jexc/jex5/bytecode.h>
#include <jexc/jex5/ids.h>
#include <jexc/jex5/qname_id.h>
#include <jexc/jex5/type_info.h>

#include <jex/types/symbol.h>

#include <memory>
#include <utility>
#include <vector>

class QTextStream;

namespace jex::compiler::jex5::ast {

class SourceMetaInfo;

// A variable as the grammar hands it over, for a variable declaration or a property's own
// variables.
struct VariablePart {
    annotation_ids_t annotations;
    common::SourceRange range; // the declarator
    symbol_with_loc_t name;
    TypeInfo type;               // empty when none is declared
    ExprPtr initValue = nullptr; // may be empty
};

// The root of one source: the main code section.
class TranslationUnit final : public Decl {
public:
    JEX_AST_NODE_KIND(TranslationUnit)
    CodeSection* section = nullptr;

    // The range is the whole source.
    TranslationUnit(Context& context, stmt_list_t stmts);

    void dump(QTextStream& s, int level) const override;
    void fold();
    // Compiles the main section, which must become section 0.
    void assemble(assemble::Context& ctx) const;
};

class NamespaceConstantDecl;
class ClassDecl;

class NamespaceDecl final : public Decl {
public:
    JEX_AST_NODE_KIND(NamespaceDecl)
    struct DeclParts {
        std::vector<NamespaceDecl*> namespaces;
        std::vector<NamespaceConstantDecl*> constants;
        std::vector<ClassDecl*> classes;
        stmt_list_t stmts;
    };

    annotation_ids_t annotations;
    qname_id_t name; // as written
    bool isPackage;
    std::vector<NamespaceDecl*> namespaces;
    std::vector<NamespaceConstantDecl*> constants;
    std::vector<ClassDecl*> classes;
    CodeSection* section = nullptr;
    qname_id_t fullName; // absolute; set by fold

    NamespaceDecl(Context& context, const common::SourceRange& range, annotation_ids_t annotations, qname_id_t name,
                  bool isPackage, DeclParts parts);

    void dump(QTextStream& s, int level) const override;
    // `enclosing` is the enclosing namespace's full name, empty at the top.
    void fold(const qname_id_t& enclosing);
    // Creates the namespace record, appends its PREP_NS to `as` and compiles its sections;
    // nested namespaces append theirs to the same assembler.
    void decl(assemble::Assembler& as) const;
};

class NamespaceConstantDecl final : public Decl {
public:
    JEX_AST_NODE_KIND(NamespaceConstantDecl)
    annotation_ids_t annotations;
    symbol_t name; // a leading "$" included
    CodeSection* section = nullptr; // returns the value
    NamespaceDecl* ownerNamespace = nullptr;

    NamespaceConstantDecl(Context& context, const common::SourceRange& range, annotation_ids_t annotations,
                          symbol_t name, ExprPtr value);

    void dump(QTextStream& s, int level) const override;
    void fold();
    // The record, with the value section compiled now.
    Bytecode::ConstantInfo decl(assemble::Context& ctx) const;
};

class ClassConstantDecl;
class PropertyDecl;
class MethodDecl;

class ClassDecl final : public Decl {
public:
    JEX_AST_NODE_KIND(ClassDecl)
    struct DeclParts {
        std::vector<ClassConstantDecl*> constants;
        std::vector<PropertyDecl*> properties;
        std::vector<MethodDecl*> methods;
        stmt_list_t stmts;
    };

    annotation_ids_t annotations;
    Bytecode::ClassType classType;
    symbol_t name;
    qname_id_t superName;  // empty when none
    symbol_t superSubtype; // after ":" in the extends clause
    std::vector<qname_id_t> mixins;
    std::vector<ClassConstantDecl*> constants;
    std::vector<PropertyDecl*> properties;
    std::vector<MethodDecl*> methods;
    CodeSection* section = nullptr; // the class body
    // A static property's own variables start once, when the class is prepared, in a section
    // of their own; an instance property's start with each new instance, in the body.
    struct StaticInit {
        std::size_t property; // index into properties
        CodeSection* section = nullptr;
    };
    std::vector<StaticInit> staticInits; // in property order
    qname_id_t fullName;                  // set by fold

    ClassDecl(Context& context, const common::SourceRange& range, annotation_ids_t annotations,
              Bytecode::ClassType classType, symbol_t name, qname_id_t superName, symbol_t superSubtype,
              std::vector<qname_id_t> mixins, DeclParts parts);

    void dump(QTextStream& s, int level) const override;
    // `ns` is the namespace's full name. A second class of the same full name in the source
    // is a compile error at its begin.
    void fold(const qname_id_t& ns);
    // Creates the class record of namespace record `ns` and compiles its sections: constant
    // values, accessors, methods, then the body.
    void decl(assemble::Context& ctx, ns_section_id_t ns) const;
};

class ClassConstantDecl final : public Decl {
public:
    JEX_AST_NODE_KIND(ClassConstantDecl)
    annotation_ids_t annotations;
    symbol_t name;
    CodeSection* section = nullptr; // returns the value
    ClassDecl* ownerClass = nullptr;

    ClassConstantDecl(Context& context, const common::SourceRange& range, annotation_ids_t annotations,
                      symbol_t name, ExprPtr value);

    void dump(QTextStream& s, int level) const override;
    void fold();
    Bytecode::ConstantInfo decl(assemble::Context& ctx) const;
};

class PropertyDecl final : public Decl {
public:
    JEX_AST_NODE_KIND(PropertyDecl)
    struct Part {
        BlockStmt* getter = nullptr; // required
        BlockStmt* setter = nullptr; // may be empty
        std::pair<symbol_t, common::SourceRange> setterValue; // the setter's parameter
        std::vector<VariablePart> variables;
    };

    annotation_ids_t annotations;
    symbol_t name;
    Bytecode::NodeType nodeType;
    Modifiers modifiers;
    TypeInfo type; // empty when none is declared
    // Captured by both accessors; their initial values belong to the class body, or for a
    // static property to a section of their own, run once when the class is prepared.
    std::vector<VariablePart> variables;
    CodeSection* getter = nullptr;
    CodeSection* setter = nullptr; // empty without a setter
    ClassDecl* ownerClass = nullptr;

    PropertyDecl(Context& context, const common::SourceRange& range, annotation_ids_t annotations, symbol_t name,
                 Bytecode::NodeType nodeType, Modifiers modifiers, TypeInfo type, Part part);

    void dump(QTextStream& s, int level) const override;
    void fold();
    // The record and whether the property is its class's default property.
    std::pair<Bytecode::PropertyInfo, bool> decl(assemble::Context& ctx) const;
};

class MethodDecl final : public Decl {
public:
    JEX_AST_NODE_KIND(MethodDecl)
    annotation_ids_t annotations;
    symbol_t name; // "<init>" for the constructor once folded
    Bytecode::NodeType nodeType;
    Modifiers modifiers;
    CodeSection* section = nullptr;
    ClassDecl* ownerClass = nullptr;
    bool superInitCalled = false; // a bare super is called in the method's own section

    MethodDecl(Context& context, const common::SourceRange& range, annotation_ids_t annotations, symbol_t name,
               Bytecode::NodeType nodeType, Modifiers modifiers, TypeInfo returnType, const params_t& params,
               BlockStmt* body);

    void dump(QTextStream& s, int level) const override;
    void fold();
    Bytecode::MethodInfo decl(assemble::Context& ctx) const;
};

// A named function or a lambda ("<lambda>").
class FunctionDecl final : public Decl, public IDirectNodePart {
public:
    JEX_AST_NODE_KIND(FunctionDecl)
    // A captured variable with the value it is initialised with where the function is made.
    using Capture = std::pair<param_t, ExprPtr>;

    annotation_ids_t annotations;
    symbol_t name;
    std::vector<ExprPtr> captureInits; // in capture order; an entry may be empty
    bool isConst;
    CodeSection* section = nullptr;
    bool direct = false; // set by fold

    FunctionDecl(Context& context, const common::SourceRange& range, annotation_ids_t annotations, symbol_t name,
                 bool isConst, TypeInfo returnType, std::vector<Capture> captures, const params_t& params,
                 BlockStmt* body);

    void dump(QTextStream& s, int level) const override;
    // `section` is the section the declaration stands in.
    void fold(CodeSection& section);
    // Compiles the body, pushes the captured values and appends NEW_FUNC; `statement` tells
    // a declaration statement from a lambda. Returns the body's section id.
    code_section_id_t define(assemble::Assembler& as, bool statement) const;
};

class VariableDecl final : public Decl {
public:
    JEX_AST_NODE_KIND(VariableDecl)
    annotation_ids_t annotations;
    symbol_with_loc_t name;
    TypeInfo type;
    ExprPtr initValue = nullptr; // may be empty
    variable_id_t varId;         // set by fold

    // The range is the part's.
    VariableDecl(Context& context, VariablePart part);

    void dump(QTextStream& s, int level) const override;
    // Registers the variable after folding its initial value; `record` is the "var"
    // code-completion record, or null.
    void fold(CodeSection& section, SourceMetaInfo* record);
    // Stores the initial value (null without one); returns the variable.
    variable_id_t define(assemble::Assembler& as) const;
};

class AbstractObjectDecl : public Decl {
public:
    qname_id_t className;
    symbol_t subtype; // after ":" in the class reference
    symbol_t mode;    // in parentheses after "new"
    symbol_t name;    // empty for an object made by "new"

    // `record` is the "object" code-completion record, or null.
    virtual void fold(CodeSection& section, SourceMetaInfo* record) = 0;
    // Pushes the new object; `statement` tells a declaration statement (which also stores
    // the object into the current object under its name) from a new-expression.
    virtual void define(assemble::Assembler& as, bool statement) const = 0;

protected:
    AbstractObjectDecl(Context& context, const common::SourceRange& range, qname_id_t className, symbol_t subtype,
                       symbol_t mode, symbol_t name);

    // The "object" record's class, subtype and name.
    void describe(SourceMetaInfo& record) const;
    void dumpType(QTextStream& s, int level) const;
    void dumpName(QTextStream& s, int level) const;
};

class ObjectDecl final : public AbstractObjectDecl, public IDirectNodePart {
public:
    JEX_AST_NODE_KIND(ObjectDecl)
    ArgumentList args;
    common::SourceRange argRange; // with the parentheses; unset when none were written
    bool direct = false;          // set by fold

    ObjectDecl(Context& context, const common::SourceRange& range, qname_id_t className, symbol_t subtype,
               symbol_t mode, ArgumentList args, const common::SourceRange& argRange, symbol_t name);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section, SourceMetaInfo* record) override;
    void define(assemble::Assembler& as, bool statement) const override;

    // NEW_OBJ after the constructor's argument groups.
    static void define(assemble::Assembler& as, common::SourceLocation loc, const symbol_t& name,
                       const qname_id_t& type, const symbol_t& subtype, const symbol_t& mode, const ArgumentList& args,
                       bool direct, bool statement);
    // An unnamed object of the type without arguments, as a literal makes it.
    static void define(assemble::Assembler& as, common::SourceLocation loc, const qname_id_t& type);
};

class ArrayObjectDecl final : public AbstractObjectDecl, public IDirectNodePart {
public:
    JEX_AST_NODE_KIND(ArrayObjectDecl)
    ExprPtr count = nullptr; // may be empty
    bool direct = false;     // set by fold

    ArrayObjectDecl(Context& context, const common::SourceRange& range, qname_id_t className, symbol_t subtype,
                    symbol_t mode, ExprPtr count, symbol_t name);

    void dump(QTextStream& s, int level) const override;
    void fold(CodeSection& section, SourceMetaInfo* record) override;
    void define(assemble::Assembler& as, bool statement) const override;
};

} // namespace jex::compiler::jex5::ast
