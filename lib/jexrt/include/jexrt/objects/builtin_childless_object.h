#pragma once

// The tree side of the builtin objects that stand alone: they hold no children and are never
// part of an array (class objects, method references).

#include <jexrt/interfaces/interface.h>

#include <cstdint>

namespace jex::objects::builtin {

class ChildlessObject : public IJEXObject {
public:
    using IJEXObject::IJEXObject;

    LocalReference getChild(const symbol_t& name) const override;
    // ObjectAccess_NonChildAppendableObject.
    void appendChild(const LocalReference& child, const symbol_t& name, Handle::Id before) override;
    bool removeChild(Handle::Id child) override;
    bool removeChild(const symbol_t& name) override;
    void removeAllChildren() override {}
    void enumChildren(const ChildVisitor& visitor, EnumChildrenMode mode) const override;
    bool mayHaveChildren() const override { return false; }
    Reference::Local<IJEXArrayHolder> getArrayHolder() const override;
    Handle::Id getArrayHolderId() const override { return {}; }
    std::int64_t getArrayElementIndex() const override { return -1; }
};

} // namespace jex::objects::builtin
