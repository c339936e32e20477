#pragma once

// Identifiers of the reference model: reference managers, the handles under which they
// register objects, and the local, strong and weak references to those objects. All
// are issued from process-wide counters, start at 1 and are never reused; 0 is "empty".

#include <jex/types/constinit.h>
#include <jex/types/id_base.h>

#include <cstdint>

class QTextStream;

namespace jex {

class ReferenceManager;

struct _reference_manager_id_tag;
// Number of a manager, tagged with the manager object itself.
using ReferenceManagerId = issuable_id_with_tag_base_t<_reference_manager_id_tag, ReferenceManager*, std::uint64_t>;

namespace Handle {
struct _handle_id_tag;
// Serial of a registered object, tagged with the id of its manager: three words that
// travel inside objects, references and messages.
using Id = issuable_id_with_tag_base_t<_handle_id_tag, ReferenceManagerId, std::uint64_t>;

// "h[<serial>]", the form handles take in messages.
QTextStream& operator<<(QTextStream& s, const Id& id);
} // namespace Handle

namespace Reference {
struct _reference_id_tag;
using Id = issuable_id_base_t<_reference_id_tag, std::uint64_t>;

enum class Type : int {
    Local = 0,
    Strong = 1,
    Weak = 2,
};

// "Local", "Strong" or "Weak"; nothing for any other value.
QTextStream& operator<<(QTextStream& s, Type type);

namespace detail {
// The ids a thread may still hand out: [next, end).
struct IdBlock {
    std::uint64_t next = 0;
    std::uint64_t end = 0;
};
// jexrt is loaded with the program, so its thread-locals can live in the static block.
extern JEX_CONSTINIT thread_local IdBlock tIdBlock __attribute__((tls_model("initial-exec")));
// Takes the thread's next block from the process-wide counter and issues its first id.
Id issueIdFromNewBlock() noexcept;
} // namespace detail

// The next reference id, unique in the process; the only issuer of reference ids (not
// Id::issue). Strong and weak references, every frame and the reference texts of value dumps
// take one (a local reference takes none), so threads draw them from private blocks of the
// one process-wide counter instead of contending on it; inline, as every call's frame asks.
inline Id issueId() noexcept {
    detail::IdBlock& block = detail::tIdBlock;
    if (block.next == block.end)
        return detail::issueIdFromNewBlock();
    return Id(block.next++);
}
} // namespace Reference

} // namespace jex
