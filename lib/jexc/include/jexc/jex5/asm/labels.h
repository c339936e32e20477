#pragma once

#include <jexc/jex5/exception_info.h>
#include <jexc/jex5/ids.h>

#include <jex/types/id_base.h>

#include <cstdint>
#include <list>
#include <vector>

namespace jex::compiler::jex5 {

// The role of a jump label; only names it in label errors, labels are told apart by number.
enum class LabelType : std::uint64_t {
    Unknown = 0,
    Break = 1,
    Continue = 2,
    Case = 3,
    Default = 4,
    IfTrue = 5,
    IfFalse = 6,
    IfEnd = 7,
    ForFirst = 8,
    ForLast = 9,
    TryBegin = 10,
    TryEnd = 11,
    CatchBegin = 12,
    CatchComplete = 13,
    FinallyBegin = 14,
    FinallyComplete = 15,
    ShortCircuitInterrupt = 16,
    ShortCircuitEnd = 17,
};

// "break", "if-true", ...; a value outside the enumeration is a broken invariant.
const char16_t* labelType2str(LabelType type);

struct _jump_label_tag;

// A symbolic jump target. Numbers come from one process-wide atomic counter, so labels of
// compilations running on different threads never collide; 0 is "no label".
using jump_label_t = jex::issuable_id_with_tag_base_t<_jump_label_tag, LabelType, std::uint64_t>;

namespace assemble {

// Where break, continue and a jump into a finally block go, with the stack depths that a jump
// out to this scope restores.
struct ControlScope {
    std::uint32_t stackDepth = 0;
    std::uint32_t thisDepth = 0;
    jump_label_t breakLabel;    // empty or Break
    jump_label_t continueLabel; // empty or Continue
    jump_label_t finallyLabel;  // empty or FinallyBegin
};

// One protected range with its handlers; becomes one try frame of the section.
struct TryScope {
    struct CatchEntry {
        jump_label_t catchBeginLabel; // CatchBegin, placed at the handler
        variable_id_t varId;          // receives the exception
        std::vector<ExceptionInfo> exceptions; // empty: every exception
        std::uint32_t stackDepth = 0;
        std::uint32_t thisDepth = 0;
    };

    // Issues the begin label first, then the end label.
    TryScope() noexcept
        : tryBeginLabel(jump_label_t::issue(LabelType::TryBegin)), tryEndLabel(jump_label_t::issue(LabelType::TryEnd)) {}
    TryScope(TryScope&&) noexcept = default;
    TryScope& operator=(TryScope&&) noexcept = default;
    TryScope(const TryScope&) = delete;
    TryScope& operator=(const TryScope&) = delete;

    jump_label_t tryBeginLabel;
    jump_label_t tryEndLabel;
    std::vector<CatchEntry> catches; // in the order added
};

// References into it stay valid while scopes are added.
using try_scope_list_t = std::list<TryScope>;

} // namespace assemble
} // namespace jex::compiler::jex5
