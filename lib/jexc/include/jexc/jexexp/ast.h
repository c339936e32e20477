#pragma once

#include <jexc/common/source_location.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The syntax tree of an error-definition file. Declarations are shared records; each
// category and error points back at its owner weakly, so the tree has no cycles.
namespace jex::compiler::jexexp::ast {

// A parameter as written: its type word ("str", "int", ...) and its name.
using Parameter = std::pair<symbol_t, symbol_t>;

// One way of calling an error's factory. `tupleOverload` adds a factory taking the
// parameters packed in a tuple; `extraInfo` adds a trailing extra-info map. The grammar
// sets at most one of them.
struct ExceptionSignature {
    std::vector<Parameter> parameters;
    bool tupleOverload = false;
    bool extraInfo = false;
};

struct CategoryDecl;
struct NamespaceDecl;

// One error: its number within the category (the exception's sub-code), its name and
// at least one signature.
struct ExceptionDecl {
    common::SourceRange range;
    std::weak_ptr<CategoryDecl> parent;
    symbol_t name;
    std::int64_t subCode = 0;
    std::vector<ExceptionSignature> signatures;
};

// A group of errors: its number (the exception's code) and name.
struct CategoryDecl {
    common::SourceRange range;
    std::weak_ptr<NamespaceDecl> parent;
    symbol_t name;
    std::int64_t code = 0;
    std::vector<std::shared_ptr<ExceptionDecl>> exceptionDecls;
};

// "namespace <exceptionNamespace> : <functionNamespace> { ... }": the category namespace
// the exceptions carry and the C++ namespace that receives the factories.
struct NamespaceDecl {
    common::SourceRange range;
    namespace_t exceptionNamespace;
    namespace_t functionNamespace;
    std::vector<std::shared_ptr<CategoryDecl>> categories;
};

using NamespaceList = std::vector<std::shared_ptr<NamespaceDecl>>;

} // namespace jex::compiler::jexexp::ast
