#pragma once

// The call of a script class's instance method, inline for the interpreter's call road: every
// call of such a method passes here.

#include "services/script_method.h"
#include "services/section_call.h"

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/string.h>

#include <utility>

namespace jex {

namespace script_member {

// The object's reference, or none.
inline Reference::Local<IJEXObject> localOf(IJEXObject* object) {
    return object ? Reference::Local<IJEXObject>(object->handleId(), nullptr) : Reference::Local<IJEXObject>();
}

// A call's caption, made only when a trace asks for it: "<class>.<member><suffix>" for a
// static member, "<path of the object>.<member><suffix>" for an instance member. The caller
// keeps it, and what it points to, alive for the call.
struct Caption {
    const ScriptMemberBinding& binding;
    const IJEXObject* object;
    const char16_t* suffix;

    static string_t make(const void* data) {
        const Caption& c = *static_cast<const Caption*>(data);
        const string_t owner = c.object ? c.object->makePathName(false) : string_t(c.binding.cls.str());
        return string_t(owner + string_t(u".") + c.binding.member.str() + string_t(c.suffix));
    }
};

} // namespace script_member

[[gnu::always_inline]] inline Variant ScriptMethod::call(Reference::Local<IJEXObject> object,
                                                         vm::CallArguments arguments) const {
    ActorContext& context = object->context();
    const script_member::Caption caption{*mBinding, object.get(), u"()"};
    return context.engine().runSectionCall(mBinding->executable, mBinding->section, std::move(object),
                                           mBinding->cls.ns(), arguments, &script_member::Caption::make, &caption,
                                           nullptr, nullptr);
}

} // namespace jex
