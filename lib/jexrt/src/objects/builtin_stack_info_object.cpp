#include <jexrt/objects/builtin_stack_info_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QCoreApplication>

#include <string>
#include <typeinfo>
#include <utility>

namespace jex::objects::builtin {

StackInfoObject::StackInfoObject(ActorContext& context, const Class& cls, const symbol_t& subType,
                                 vm::StackDigest&& digest)
    : SimpleObject(context, cls, subType), mDigest(std::move(digest)) {}

StackInfoObject::~StackInfoObject() = default;

Reference::Local<StackInfoObject> StackInfoObject::make(ActorContext& context, vm::StackDigest&& digest) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<StackInfoObject>::make(context, cls, symbol_t(), std::move(digest));
}

const vm::StackDigest* StackInfoObject::callerOf(const std::vector<vm::StackDigest>& trace,
                                                 std::uint64_t frameId) noexcept {
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].frameId == frameId)
            return i == 0 ? nullptr : &trace[i - 1];
    }
    return nullptr;
}

Reference::Local<IJEXObject> StackInfoObject::clone() {
    throw exceptions::SYS::ObjectAccess_NonClonableObject();
}

Parcel StackInfoObject::marshal() {
    throw exceptions::SYS::ObjectAccess_NonMarshallableObject();
}

void StackInfoObject::onCloning(IJEXObject& target) const {
    SimpleObject::onCloning(target);
    auto* copy = dynamic_cast<StackInfoObject*>(&target);
    JEX_ASSERT(copy != nullptr);
    copy->mDigest = mDigest;
}

Parcel StackInfoObject::onMarshalling() {
    Parcel parcel = SimpleObject::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(vm::StackDigest(mDigest));
    return parcel;
}

void StackInfoObject::onUnmarshalling(Parcel& parcel) {
    SimpleObject::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mDigest = parcel.read<vm::StackDigest>();
}

Reference::Local<StackInfoObject> StackInfoObject::self() const {
    return Reference::Local<StackInfoObject>(handleId());
}

QString StackInfoObject::tr(const char* sourceText, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(StackInfoObject));
    return QCoreApplication::translate(context.c_str(), sourceText, disambiguation, n);
}

void StackInfoObject::_jex_class_definition_assert() const {
    JEX_ASSERT_X(false, "# for compiler check");
}

} // namespace jex::objects::builtin
