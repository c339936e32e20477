// The exception object's behaviour: the record it makes for a script, the text form, and the
// record's way through cloning and marshalling.

#include <jex_core/objects/exception_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/vm/exception_keys.h>

#include <jex/types/assert.h>

#include <any>
#include <utility>

namespace jex::objects::core {

ExceptionObject::ExceptionObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType), IJEXExceptionObject() {}

ExceptionObject::~ExceptionObject() = default;

std::shared_ptr<jex_exception_info> ExceptionObject::exceptionInfo() {
    JEX_ASSERT(mInfo != nullptr);
    return mInfo;
}

void ExceptionObject::setExceptionInfo(const std::shared_ptr<jex_exception_info>& info) { mInfo = info; }

vm::StackDigest ExceptionObject::vmStackTop() const {
    if (mInfo) {
        const auto found = mInfo->extraInfo().find(vm::stackTraceKey());
        if (found != mInfo->extraInfo().end()) {
            const auto* trace = std::any_cast<std::vector<vm::StackDigest>>(&found->second);
            if (trace && !trace->empty())
                return trace->back();
        }
    }
    return vm::StackDigest();
}

// Arguments: category, code, sub-code and an optional message; the runtime has checked the
// count. The stack where the object is made is the one its source position shows, wherever
// it is thrown later.
Variant ExceptionObject::constructor(std::vector<Variant>&& args) {
    string_t message = args.size() >= 4 ? std::move(args[3]).toString() : string_t();
    const std::int64_t subCode = args[2].toInteger();
    const std::int64_t code = args[1].toInteger();
    namespace_t category = namespace_t::fromString(std::move(args[0]).toString());
    mInfo = std::make_shared<jex_exception_info>(std::move(category), code, subCode, std::move(message), string_t(),
                                                 jex_exception_info::extra_info_t());
    mInfo->extraInfo().emplace(vm::stackTraceKey(),
                               context().engine().getStackTrace(vm::StackDigestOption::WithVariables));
    return Variant();
}

// An object that never got a record has no text.
Variant ExceptionObject::fncToString(std::vector<Variant>&& args) const {
    if (!mInfo)
        return Variant(Primitive::String(string_t()));
    const bool withStacks = !args.empty() && args[0].toBoolean();
    string_t text = AppContext::formatExceptionString(mInfo);
    if (withStacks) {
        const string_t trace = AppContext::formatStackTrace(mInfo);
        if (!trace.empty()) {
            text += u'\n';
            text += trace;
        }
    }
    return Variant(Primitive::String(std::move(text)));
}

void ExceptionObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto* clone = dynamic_cast<ExceptionObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of an Exception is an Exception");
    clone->mInfo = mInfo ? std::shared_ptr<jex_exception_info>(mInfo->clone()) : nullptr;
}

Parcel ExceptionObject::onMarshalling() {
    Parcel parcel = Object::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(std::shared_ptr<jex_exception_info>(mInfo));
    return parcel;
}

// The receiving actor works on its own copy: the record has no lock, and both actors' throw
// instructions and engines add entries to the records they hold.
void ExceptionObject::onUnmarshalling(Parcel& parcel) {
    Object::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    const auto info = parcel.read<std::shared_ptr<jex_exception_info>>();
    mInfo = info ? std::shared_ptr<jex_exception_info>(info->clone()) : nullptr;
}

} // namespace jex::objects::core
