#pragma once

// What a name site remembers of the direct road's admission of the calls made from it.

#include <jexrt/vm/name_cache.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/method.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace jex::vm {

// The direct road's admission (Method::Accessor::admitsDirect) of a call made from a name
// site, remembered there when it lasts. For one method, target and argument count the answer
// depends on the actor's options (fixed), the call-time profiler (asked at every call) and
// the target's answer to isPropagateTargetEnumeable, which a target that keeps it does not
// change before the object tree's generation moves; the site itself is forgotten with its
// remembered name. The native stack is checked at every call, as admitsDirect does. What
// fitting the result comes down to (Method::Accessor::directFitting) is remembered with it:
// it depends on the method and the target's class alone.
struct SiteAdmission {
    using DirectAdmission = Method::Accessor::DirectAdmission;

    ActorContext& context;
    NameSite* site;

    [[gnu::always_inline]] DirectAdmission operator()(const Method::Accessor& accessor, std::size_t count) const {
        return (*this)(accessor.member(), count, [&accessor]() -> const Method::Accessor& { return accessor; });
    }
    // The same for `method`, whose accessor `accessor()` makes only where the site remembers
    // no answer.
    template <class MakeAccessor>
    [[gnu::always_inline]] DirectAdmission operator()(const Method* method, std::size_t count,
                                                      MakeAccessor&& accessor) const {
        if (remembered(method, count) && !context.callTimeProfiler()) {
            context.throwCppStackOverflowIfNeeded();
            return site->admittedFitting;
        }
        return admitAndRemember(accessor(), count);
    }
    // Fits the result of a call of `method` admitted so, as Method::Accessor::fitAdmittedResult
    // does, making the accessor only for a result that the fitting changes.
    template <class MakeAccessor>
    [[gnu::always_inline]] static void fitResult(DirectAdmission admitted, const Method& method, Variant& result,
                                                 MakeAccessor&& accessor) {
        if (Method::Accessor::fittingChanges(admitted, &method, result))
            accessor().fitDirectResult(result);
    }

    [[gnu::always_inline]] bool remembered(const Method::Accessor& accessor, std::size_t count) const {
        return remembered(accessor.member(), count);
    }
    // The same for the accessor of `method`, before it is made.
    [[gnu::always_inline]] bool remembered(const Method* method, std::size_t count) const {
        return site && site->admittedMethod == method && site->admittedCount == count &&
               site->admittedTree == objects::builtin::SimpleObject::treeGeneration();
    }

    [[gnu::always_inline]] DirectAdmission admitAndRemember(const Method::Accessor& accessor, std::size_t count) const {
        return admitAndRemember(site, accessor, count);
    }
    // Static, so that a caller's admission needs no memory of its own on the remembered road.
    [[gnu::noinline]] static DirectAdmission admitAndRemember(NameSite* site, const Method::Accessor& accessor,
                                                              std::size_t count) {
        // Read first: a change of the tree while the answer is worked out leaves it unkept.
        const std::uint64_t tree = objects::builtin::SimpleObject::treeGeneration();
        if (!accessor.admitsDirect(count))
            return DirectAdmission::Refused;
        const IJEXObject* target = accessor.target();
        if (site && count <= std::numeric_limits<std::uint32_t>::max() &&
            (!target || target->keepsPropagationAnswer())) {
            site->admittedMethod = accessor.member();
            site->admittedCount = static_cast<std::uint32_t>(count);
            site->admittedTree = tree;
            site->admittedFitting = accessor.directFitting();
        }
        return DirectAdmission::Admitted;
    }
};

} // namespace jex::vm
