#pragma once

// A script array: one object standing in the tree where the array was declared. It owns a
// hidden prototype, which answers every question about members, children and parent on
// behalf of the whole array and serves as the template of new elements, and the ordered
// list of elements. Both are generic objects switched into their array mode. The holder has
// no name or parent of its own: it passes them to the prototype and the elements.
//
// Holders are made by Class::instantiationArray only.

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/symbol.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace jex {

class ActorContext;
class Class;

namespace objects::builtin {

class ArrayHolderObject : public IJEXArrayHolder {
public:
    ArrayHolderObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~ArrayHolderObject() override;

    // --- identity (the prototype's name and sub type stand for the array's) ---
    void destroy() override;
    const symbol_t& name() const override;
    const Class& cls() const override { return mClass; }
    const symbol_t& rawSubType() const override;
    Reference::Local<IJEXObject> clone() override;
    // Arrays never travel between actors: ObjectAccess_NonMarshallableObject.
    Parcel marshal() override;
    void unmarshal(Parcel& parcel) override;
    void sync(bool force) override;
    NodeType nodeType() const override { return NodeType::ArrayHolder; }
    bool isDeleteChildrenMethodTarget() const override { return true; }
    bool isRootDirectNode() const override { return (mFlags & kRootDirectNode) != 0; }
    bool isClassDirectNode() const override { return (mFlags & kClassDirectNode) != 0; }
    bool isMonitorable() const override { return (mFlags & kMonitorable) != 0; }
    bool setMonitorable() override;

    // --- members: the prototype's ---
    Property::Accessor property(const symbol_t& name, std::int64_t depth) override;
    PropertyMap enumVisibleProperties() override;
    Method::Accessor method(const symbol_t& name, std::int64_t depth) override;
    MethodMap enumVisibleMethods() override;

    // --- the tree: the prototype's; the elements are never children ---
    LocalReference getParent() const override;
    LocalReference getLatestParentIfAvailable() const override;
    LocalReference getChild(const symbol_t& name) const override;
    // The prototype's check, then each element's.
    void validateLinkeableParent(const LocalReference& parent) const override;
    void appendChild(const LocalReference& child, const symbol_t& name, Handle::Id before) override;
    bool removeChild(Handle::Id child) override;
    bool removeChild(const symbol_t& name) override;
    void removeAllChildren() override;
    void enumChildren(const ChildVisitor& visitor, EnumChildrenMode mode) const override;
    // A holder is never an element itself.
    Reference::Local<IJEXArrayHolder> getArrayHolder() const override { return {}; }
    Handle::Id getArrayHolderId() const override { return {}; }
    std::int64_t getArrayElementIndex() const override { return -1; }

    // Makes the prototype: ObjectAccess_NonArrayableObject for an element class that is not
    // a cloneable generic object.
    void onInstancing() override;
    // The elements follow the array's link; the prototype follows it through _setParent.
    void onLinked() override;
    void onUnlinking() override;
    void _setName(const symbol_t& name) override;
    void _setParent(const LocalReference& parent) override;
    void _addRootDirectNodeFlag() override;
    void _addClassDirectNodeFlag() override;

    void coreDump(Dump& dump) const override;

    // --- the array ---
    Reference::Local<IJEXObject> getArrayPrototype() override { return mPrototype.toLocal(); }
    Handle::Id getArrayPrototypeId() override { return mPrototype.handleId(); }
    std::uint64_t getArraySize() const override { return mElements.size(); }
    // Entries whose object is gone are listed too.
    std::vector<Handle::Id> getArrayElementIdList() override;
    // Compares the serial word only.
    std::int64_t arrayElementIndexOf(Handle::Id element) const override;
    // Null (with a log line, never an exception) past the end or for an entry whose object
    // is gone.
    Reference::Local<IJEXObject> getArrayItemAt(std::uint64_t index) override;
    Reference::Local<IJEXObject> existingArrayItemAt(std::uint64_t index) override;
    void appendProvidedArrayItems(std::uint64_t count, IJEXArrayElementProvider* provider) override;
    // An index of all ones means the end; a null item inserts a clone of the prototype.
    void appendArrayItem(Reference::Local<IJEXObject>&& item, std::uint64_t index) override;
    void removeArrayItem(std::uint64_t index) override;
    void removeAllArrayItem() override;

private:
    static constexpr std::uint8_t kMonitorable = 1;
    static constexpr std::uint8_t kRootDirectNode = 2;
    static constexpr std::uint8_t kClassDirectNode = 4;

    // Calls f with each element whose object lives, in order. By index, since the hooks it
    // calls may change the list.
    template <typename F>
    void forEachElement(F&& f) const {
        for (std::size_t i = 0; i < mElements.size(); ++i)
            if (const Reference::Local<IJEXObject> element = mElements[i].toLocal())
                f(element);
    }

    // Records a change of "length" with the property value observer while monitorable.
    void notifyLength();
    // Checks a given element (or clones the prototype), turns it into this array's element
    // and links it under the array's parent.
    Reference::Local<IJEXObject> adopt(Reference::Local<IJEXObject>&& item);
    void linkElement(const Reference::Local<IJEXObject>& element);
    // Every slot's element made, for the work that needs all of them.
    void provideAll();
    Reference::Local<ArrayHolderObject> self() const;
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    const Class& mClass;
    const symbol_t mSubType;
    Reference::Strong<IJEXObject> mPrototype;
    // A slot whose entry has no handle waits for the provider.
    std::vector<Reference::Strong<IJEXObject>> mElements;
    IJEXArrayElementProvider* mProvider = nullptr;
    std::uint8_t mFlags = 0;
};

} // namespace objects::builtin
} // namespace jex
