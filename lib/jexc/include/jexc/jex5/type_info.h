#pragma once

#include <jexc/jex5/qname_id.h>

#include <jex/types/string.h>

#include <utility>

namespace jex::compiler::jex5 {

// Selects the TypeInfo constructor of a variadic parameter ("...").
struct varargs_type_info_tag {};

// A declared type as the source writes it: a class name, possibly followed by "[]", or the
// "..." of a variadic parameter. The runtime maps it onto its own type model when it
// prepares the namespace, so nothing is resolved here.
class TypeInfo {
public:
    TypeInfo() = default;
    TypeInfo(qname_id_t&& name, bool isArray) noexcept : mName(std::move(name)), mIsArray(isArray) {}
    explicit TypeInfo(varargs_type_info_tag) noexcept : mIsVarArgs(true) {}

    const qname_id_t& name() const noexcept { return mName; }
    bool isArray() const noexcept { return mIsArray; }
    bool isVarArgs() const noexcept { return mIsVarArgs; }
    // No name was written; a variadic type has none either.
    bool empty() const noexcept { return mName.empty(); }

    // "..." for a variadic type, else the name followed by "[]" for an array.
    string_t str() const;

private:
    qname_id_t mName;
    bool mIsArray = false;
    bool mIsVarArgs = false;
};

} // namespace jex::compiler::jex5
