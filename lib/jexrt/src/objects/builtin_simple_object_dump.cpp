#include <jexrt/objects/builtin_simple_object.h>

#include "objects/builtin_shared.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/vm/variant_digest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace jex::objects::builtin {

namespace {

// Readable, not volatile and not excluded from dumps, in name order so that two dumps of
// the same object list their properties alike.
template <typename Map>
void writeProperties(DumpSection& section, const Map& properties) {
    std::vector<const std::pair<const symbol_t, Property::Accessor>*> dumped;
    dumped.reserve(properties.size());
    for (const auto& entry : properties) {
        const PropertySpec& spec = entry.second.spec();
        if (spec.isReadable() && !spec.isVolatile() && !flagged(spec.modifiers() & PropertyModifier::NoCoreDump))
            dumped.push_back(&entry);
    }
    std::sort(dumped.begin(), dumped.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : dumped)
        section.writeProperty(entry->second.spec(), vm::VariantDigest::fromProperty(entry->second));
}

} // namespace

void SimpleObject::coreDump(Dump& dump) const {
    ObjectDumpFXSection section(dump);
    section.writeTaggedInt64(1, serialOf(handleId()));
    section.writeTaggedInt(2, dump.classNumber(mClass->name()));
    section.writeTaggedString(3, rawSubType().str());
    section.writeTaggedInt(4, static_cast<std::int32_t>(nodeType()));
    section.writeTaggedString(5, mName.str());
    if (handleId() == context().rootObjectId())
        section.writeTaggedByte(6, 1);
    // A linked object's parent link is never empty.
    const bool hasLinks = !mParent.empty() || mArrayHolder;
    if (hasLinks)
        section.writeTaggedInt64(17, serialOf(linked() ? parentId() : Handle::Id()));
    if (mChildrenInfo)
        for (const ChildEntry& entry : mChildrenInfo->entries)
            section.writeTaggedInt64(18, serialOf(entry.child.handleId()));
    if (hasLinks)
        section.writeTaggedInt64(33, serialOf(getArrayHolderId()));

    // An array prototype or element without its holder has no values of its own to show.
    const bool hasHolder = mArrayHolder != nullptr;
    const NodeType node = nodeType();
    if (internalState() == ObjectState::Valid &&
        (node == NodeType::Normal || node == NodeType::ArrayHolder || hasHolder)) {
        // Reading a property runs its getter, which takes the object as modifiable.
        auto& self = const_cast<SimpleObject&>(*this);
        writeProperties(section, self.getAllSpecialProperties());
        writeProperties(section, mClass->enumMemberProperties(&self));
    }
    section.close();
}

} // namespace jex::objects::builtin
