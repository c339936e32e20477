#pragma once

#include <jexc/common/line_position.h>
#include <jexc/common/source_holder.h>
#include <jexc/common/source_location.h>
#include <jexc/jexexp/ast.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QString>

#include <vector>

class QTextStream;

namespace jex::compiler::jexexp::ast {

// What one error-definition file declares, and the generation of its three texts: the
// header with the factory and test declarations, the source with their definitions and
// the message table (label, translation context, message key per line).
// The source holder must outlive the context.
class Context {
public:
    explicit Context(const common::SourceHolder& source);
    ~Context();

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Target "all" adds the include line to both texts, "header" or "source" to one of
    // them (letter case aside); any other target adds nothing.
    void addInclude(const string_t& text, const symbol_t& target);
    // The export macro written in front of every declaration; a later one replaces it.
    void setDllSpec(const symbol_t& dllSpec) { mDllSpec = dllSpec; }
    void setContent(NamespaceList&& content) { mContent = std::move(content); }

    const symbol_t& dllSpec() const noexcept { return mDllSpec; }
    const std::vector<string_t>& headerIncludes() const noexcept { return mHeaderIncludes; }
    const std::vector<string_t>& sourceIncludes() const noexcept { return mSourceIncludes; }
    const NamespaceList& content() const noexcept { return mContent; }

    const common::SourceHolder& sourceHolder() const noexcept { return mSource; }
    common::LinePosition location(common::SourceLocation l) const { return mSource.location(l); }

    // Generates the three texts and brings the outputs up to date: the header and source
    // at the given paths, the message table beside the source with the suffix ".csv".
    // An output whose bytes are already right is left untouched. Afterwards a generated
    // header or source left beside the definition file by an earlier layout is removed;
    // nothing else is ever removed. False, with an error logged, when the definitions
    // cannot be generated (nothing is written then) or an output cannot be written.
    bool format(const QString& definitionPath, const QString& headerPath, const QString& sourcePath) const;

protected:
    // Each writes its declaration's part of the header text, the source text and the
    // message table; false when an error has a parameter type that does not exist.
    bool format(const NamespaceDecl& decl, QTextStream& header, QTextStream& source, QTextStream& table) const;
    bool format(const CategoryDecl& decl, QTextStream& header, QTextStream& source, QTextStream& table) const;
    bool format(const ExceptionDecl& decl, QTextStream& header, QTextStream& source, QTextStream& table) const;

private:
    // False, with an error logged, when two errors share a category namespace, code and
    // sub-code: their tests could not tell them apart.
    bool checkUniqueCodes() const;

    const common::SourceHolder& mSource;
    symbol_t mDllSpec;
    std::vector<string_t> mHeaderIncludes;
    std::vector<string_t> mSourceIncludes;
    NamespaceList mContent;
};

} // namespace jex::compiler::jexexp::ast
