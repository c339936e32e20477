// The three reference kinds over a bare reference manager: each made from the manager's
// permanent handle targets it, a move hands the target on and leaves the source empty, and
// making and dropping each kind passes the reference templates' own checks.

#include "test/unit_test.h"

#include <jexrt/runtime/handleable.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/reference_manager.h>

#include <jex/logging/log.h>

#include <utility>

namespace jex::unit_test {

void testReference() {
    Log::d(LogType::Other, u"Unit Test : reference ...");
    {
        ReferenceManager rm;
        const Handle::Id hId = rm.getPermanentHandle();
        JEX_ASSERT(!hId.empty());
        Reference::Local<IHandleable> ref1(hId);
        JEX_ASSERT(ref1.handleId() == hId);
        Reference::Local<IHandleable> ref2(std::move(ref1));
        JEX_ASSERT(ref1.handleId().empty()); // NOLINT(bugprone-use-after-move): a moved-from reference is empty
        JEX_ASSERT(ref2.handleId() == hId);
    }
    {
        ReferenceManager rm;
        const Handle::Id hId = rm.getPermanentHandle();
        Reference::Local<IHandleable> l(hId);
        // The permanent handle holds itself: an edge from the permanent root to itself.
        Reference::Strong<IHandleable> ref1(hId, l.handleId());
        JEX_ASSERT(ref1.handleId() == hId);
        Reference::Strong<IHandleable> ref2(std::move(ref1));
        JEX_ASSERT(ref2.handleId() == hId);
    }
    {
        ReferenceManager rm;
        const Handle::Id hId = rm.getPermanentHandle();
        Reference::Local<IHandleable> l(hId);
        Reference::Weak<IHandleable> ref1(l.handleId());
        JEX_ASSERT(ref1.handleId() == hId);
        Reference::Weak<IHandleable> ref2(std::move(ref1));
        JEX_ASSERT(ref1.handleId().empty()); // NOLINT(bugprone-use-after-move): a moved-from reference is empty
        JEX_ASSERT(ref2.handleId() == hId);
    }
}

} // namespace jex::unit_test
