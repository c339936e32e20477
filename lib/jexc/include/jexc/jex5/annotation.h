#pragma once

#include <jex/types/primitive.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <utility>
#include <vector>

namespace jex::compiler::jex5 {

// One annotation of the source (the "@" word of a declaration) with its parameters. Keys
// may repeat; the parameters keep the order in which they were written.
class Annotation {
public:
    using param_t = std::pair<symbol_t, Primitive>;
    using params_t = std::vector<param_t>;

    Annotation() = default;
    explicit Annotation(symbol_t name) noexcept : mName(std::move(name)) {}
    Annotation(const Annotation&) = default;
    Annotation(Annotation&&) noexcept = default;
    Annotation& operator=(const Annotation&) = default;
    Annotation& operator=(Annotation&&) noexcept = default;
    virtual ~Annotation() = default;

    const symbol_t& name() const noexcept { return mName; }
    void setName(symbol_t name) noexcept { mName = std::move(name); }

    void addParam(symbol_t key, Primitive&& value) { mParams.emplace_back(std::move(key), std::move(value)); }
    // The value of the first parameter with the key; a shared void value when none has it.
    const Primitive& param(const symbol_t& key) const;
    const params_t& params() const noexcept { return mParams; }
    // The parameters with the key, in order.
    params_t params(const symbol_t& key) const;

    // name(key='value', ...); the name alone without parameters.
    string_t toString() const;

    // Same name and the same parameters in the same order.
    bool operator==(const Annotation& other) const;
    bool operator!=(const Annotation& other) const { return !(*this == other); }

private:
    symbol_t mName;
    params_t mParams;
};

} // namespace jex::compiler::jex5
