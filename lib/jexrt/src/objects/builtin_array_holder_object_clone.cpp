#include <jexrt/objects/builtin_array_holder_object.h>

#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/core_dump.h>

#include <jex/types/assert.h>

namespace jex::objects::builtin {

Reference::Local<IJEXObject> ArrayHolderObject::clone() {
    const Reference::Local<IJEXObject> p = mPrototype.toLocal();
    JEX_ASSERT(p);
    // The copy has no provider of its own.
    provideAll();

    const Reference::Local<ArrayHolderObject> copy =
        mClass.instantiationArray(0, mSubType, false).cast<ArrayHolderObject>();
    ArrayHolderObject& target = *copy;
    const Reference::Local<ArrayHolderObject> targetSelf = target.self();

    // The copy's own prototype gives way to a copy of this one, with its children.
    const Reference::Local<IJEXObject> prototype = p->clone();
    target.mPrototype.assign(target.handleId(), prototype.handleId());
    prototype.cast<SimpleObject>()->_switchToArrayPrototype(targetSelf);

    // Plain copies: no class checks, no parent, no notices.
    target.mElements.reserve(mElements.size());
    forEachElement([&](const Reference::Local<IJEXObject>& element) {
        const Reference::Local<IJEXObject> elementCopy = element->clone();
        elementCopy.cast<SimpleObject>()->_switchToArrayElement(targetSelf);
        target.mElements.emplace_back(target.handleId(), elementCopy.handleId());
    });
    return copy;
}

void ArrayHolderObject::coreDump(Dump& dump) const {
    ObjectDumpFXSection section(dump);
    section.writeTaggedInt64(1, static_cast<std::int64_t>(handleId().id()));
    section.writeTaggedInt(2, dump.classNumber(mClass.name()));
    section.writeTaggedString(3, rawSubType().str());
    section.writeTaggedInt(4, static_cast<std::int32_t>(NodeType::ArrayHolder));
    section.writeTaggedString(5, name().str());
    section.writeTaggedInt64(34, static_cast<std::int64_t>(mPrototype.handleId().id()));
    for (const Reference::Strong<IJEXObject>& entry : mElements)
        section.writeTaggedInt64(35, static_cast<std::int64_t>(entry.handleId().id()));
    section.close();
}

} // namespace jex::objects::builtin
