#pragma once

#include <jexc/common/source_location.h>
#include <jexc/jex5/type_info.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace jex::compiler::jex5 {

// A name together with where it was written; -1 when the place is unknown.
struct symbol_with_loc_t {
    symbol_with_loc_t() = default;
    symbol_with_loc_t(symbol_t s, common::SourceLocation l = common::SourceLocation()) noexcept
        : sym(std::move(s)), loc(l) {}

    bool empty() const noexcept { return sym.empty(); }

    symbol_t sym;
    common::SourceLocation loc;
};

// The modifiers a member declaration may carry: each one remembers whether it was written
// at all, apart from its value.
class Modifiers {
public:
    Modifiers() noexcept = default;

    void setStatic(bool value) noexcept {
        mStatic = value;
        mHasStatic = true;
    }
    void setDefault(bool value) noexcept {
        mDefault = value;
        mHasDefault = true;
    }
    bool hasStatic() const noexcept { return mHasStatic; }
    bool hasDefault() const noexcept { return mHasDefault; }
    bool isStatic() const noexcept { return mHasStatic && mStatic; }
    bool isDefault() const noexcept { return mHasDefault && mDefault; }

    // "static", "default", "static default" or empty.
    string_t toString() const;

private:
    bool mStatic = false;
    bool mHasStatic = false;
    bool mDefault = false;
    bool mHasDefault = false;
};

namespace ast {

// The symbol of a UTF-16 literal, cached per thread: ast::sym(u"name").
template <std::size_t N>
inline const symbol_t& sym(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

// A declared parameter or captured variable: name, declarator range, declared type.
using param_t = std::tuple<symbol_t, common::SourceRange, TypeInfo>;
using params_t = std::vector<param_t>;

// The declaration kinds an annotation may decorate, as bits.
enum class AnnotationLocation : std::uint32_t {
    Namespace = 1,
    NamespaceConstant = 2,
    Class = 4,
    ClassConstant = 8,
    Property = 16,
    Method = 32,
    Function = 64,
    Variable = 128,
    All = 65535,
};

} // namespace ast
} // namespace jex::compiler::jex5
