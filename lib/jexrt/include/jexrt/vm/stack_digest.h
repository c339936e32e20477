#pragma once

// A self-contained snapshot of one stack frame: which frame, unit, section and instruction,
// where in the source, the caption, the target object and, on request, every variable.
// Digests outlive their frames (stack traces attached to exceptions, core dumps, the
// debugger, stack information objects), so they keep the compiled unit alive but hold
// objects only by handle.

#include <jexrt/vm/executable.h>
#include <jexrt/vm/variant_digest.h>

#include <jexrt/runtime/handle.h>

#include <jexc/common/line_position.h>
#include <jexc/common/source_location.h>
#include <jexc/jex5/bytecode.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QUrl>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::vm {

enum class StackDigestOption : std::uint32_t {
    // Digest every variable of the frame (debugger queries, escaping exceptions).
    WithVariables = 1,
    // Position and caption only (frame texts, assertion messages, stack information).
    Simple = 2,
};

struct StackDigest {
    struct Variable {
        bool visible = false; // in the frame's visible set
        symbol_t name;        // the declared name
        VariantDigest value;
    };

    // Frame id 0, a new empty unit of its own, no position, caption, target or variables.
    StackDigest();
    explicit StackDigest(std::shared_ptr<const Executable> unit) noexcept : executable(std::move(unit)) {}

    // "<caption> - <url> [<line>, <column>]" (no " - " for an empty caption), followed by
    // "(Section=<id>, PC=<pc>)" when asked; empty for a digest without a unit.
    string_t toString(bool withSection) const;

    // The unit's source URL, source section and the digest's code section.
    const QUrl& url() const { return src().url(); }
    const compiler::jex5::Bytecode::SourceSection& src() const { return executable->bytecode->src; }
    const compiler::jex5::Bytecode::CodeSection& code() const;

    std::uint64_t frameId = 0;
    std::shared_ptr<const Executable> executable;
    std::uint32_t sectionId = 0;
    std::uint32_t pc = 0; // the instruction being executed
    compiler::common::SourceLocation sourceLocation;
    compiler::common::LinePosition position;
    string_t caption;
    Handle::Id target;
    std::vector<Variable> variables; // indexed by variable id; empty unless asked for
    // The frames at this very place (unit, section, instruction and target) just outside this
    // one that a trace leaves out: a recursion's trace keeps the innermost few of them.
    std::uint64_t repeats = 0;
};

} // namespace jex::vm
