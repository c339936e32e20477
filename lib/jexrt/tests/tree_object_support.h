#pragma once

// The smallest object tree for tests: objects that keep a name, a parent, named children
// (held strongly, in order) and their array membership, with members found through an
// optional class. TreeNode<IJEXObject> is an ordinary node, TreeArrayHolder an array holder
// whose prototype and elements are such nodes. Objects of a bare reference manager (no
// actor context) work too, as long as nothing asks for their class.

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/assert.h>
#include <jex/types/parcel.h>
#include <jex/types/symbol.h>

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace jex::test {

template <typename Base>
class TreeNode : public Base {
public:
    using LocalReference = IJEXObject::LocalReference;
    using EnumChildrenMode = IJEXObject::EnumChildrenMode;

    TreeNode(ActorContext& context, const Class* cls, const symbol_t& subType = {})
        : Base(context), mClass(cls), mSubType(subType) {}
    explicit TreeNode(ReferenceManager& manager, const Class* cls = nullptr) : Base(manager), mClass(cls) {}

    const symbol_t& name() const override { return mName; }
    const Class& cls() const override {
        JEX_ASSERT_X(mClass != nullptr, "a test object without class");
        return *mClass;
    }
    const symbol_t& rawSubType() const override { return mSubType; }
    // Test trees are not copied or moved between actors.
    LocalReference clone() override { return {}; }
    Parcel marshal() override { return {}; }
    void unmarshal(Parcel&) override {}

    NodeType nodeType() const override { return node; }
    bool isRootDirectNode() const override { return rootDirect; }
    bool isClassDirectNode() const override { return classDirect; }
    bool isMonitorable() const override { return monitorable; }
    bool setMonitorable() override { return monitorable = true; }

    Property::Accessor property(const symbol_t& name, std::int64_t depth) override {
        return mClass ? mClass->findMemberProperty(this, name, depth) : Property::Accessor();
    }
    IJEXObject::PropertyMap enumVisibleProperties() override {
        return mClass ? mClass->enumMemberProperties(this) : IJEXObject::PropertyMap();
    }
    Method::Accessor method(const symbol_t& name, std::int64_t depth) override {
        return mClass ? mClass->findMemberMethod(this, name, depth) : Method::Accessor();
    }
    IJEXObject::MethodMap enumVisibleMethods() override {
        return mClass ? mClass->enumMemberMethods(this) : IJEXObject::MethodMap();
    }

    LocalReference getParent() const override { return LocalReference(mParent); }
    LocalReference getChild(const symbol_t& name) const override {
        for (const Child& child : mChildren)
            if (child.name == name)
                return child.object.toLocal();
        return {};
    }
    void appendChild(const LocalReference& child, const symbol_t& name, Handle::Id before) override {
        child->_setName(name);
        child->_setParent(LocalReference(this->handleId()));
        const auto at = std::find_if(mChildren.begin(), mChildren.end(),
                                     [&](const Child& c) { return !before.empty() && c.object.handleId() == before; });
        mChildren.insert(at, Child{name, Reference::Strong<IJEXObject>(this->handleId(), child.handleId())});
    }
    bool removeChild(Handle::Id id) override {
        return removeIf([&](const Child& c) { return c.object.handleId() == id; });
    }
    bool removeChild(const symbol_t& name) override {
        return removeIf([&](const Child& c) { return c.name == name; });
    }
    void removeAllChildren() override { mChildren.clear(); }
    void enumChildren(const IJEXObject::ChildVisitor& visitor, EnumChildrenMode mode) const override {
        for (const Child& entry : mChildren) {
            LocalReference child = entry.object.toLocal();
            if (!child)
                continue;
            if (IJEXObject::has(mode, EnumChildrenMode::SkipHiddenNames) && entry.name.str().q_str().startsWith(QChar(u'<')))
                continue;
            if (child->nodeType() != NodeType::ArrayHolder) {
                visitor(std::move(child));
                continue;
            }
            const Reference::Local<IJEXArrayHolder> holder = child.template cast<IJEXArrayHolder>();
            if (!IJEXObject::has(mode, EnumChildrenMode::SkipArrayHolders))
                visitor(LocalReference(child));
            if (IJEXObject::has(mode, EnumChildrenMode::WithArrayElements))
                for (std::uint64_t i = 0; i < holder->getArraySize(); ++i)
                    if (LocalReference element = holder->getArrayItemAt(i))
                        visitor(std::move(element));
        }
    }
    Reference::Local<IJEXArrayHolder> getArrayHolder() const override {
        return Reference::Local<IJEXArrayHolder>(mHolder);
    }
    Handle::Id getArrayHolderId() const override { return mHolder; }
    std::int64_t getArrayElementIndex() const override {
        if (node != NodeType::ArrayElement)
            return -1;
        const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
        return holder ? holder->arrayElementIndexOf(this->handleId()) : -1;
    }

    void _setName(const symbol_t& name) override { mName = name; }
    void _setParent(const LocalReference& parent) override { mParent = parent.handleId(); }
    void _addRootDirectNodeFlag() override { rootDirect = true; }
    void _addClassDirectNodeFlag() override { classDirect = true; }
    void coreDump(Dump&) const override {}

    // Makes this node the prototype or an element of the holder (the holder keeps it).
    void joinArray(Handle::Id holder, NodeType kind) {
        mHolder = holder;
        node = kind;
    }

    NodeType node = NodeType::Normal;
    bool rootDirect = false;
    bool classDirect = false;
    bool monitorable = false;

private:
    struct Child {
        symbol_t name;
        Reference::Strong<IJEXObject> object;
    };

    template <typename Pred>
    bool removeIf(Pred pred) {
        const auto it = std::find_if(mChildren.begin(), mChildren.end(), pred);
        if (it == mChildren.end())
            return false;
        LocalReference child = it->object.toLocal();
        if (child)
            child->_setParent(LocalReference());
        mChildren.erase(it);
        return true;
    }

    const Class* mClass;
    symbol_t mSubType;
    symbol_t mName;
    Handle::Id mParent;
    Handle::Id mHolder;
    std::vector<Child> mChildren;
};

// Both kinds of node are compiled once, in the support library.
extern template class TreeNode<IJEXObject>;
extern template class TreeNode<IJEXArrayHolder>;

using TreeObject = TreeNode<IJEXObject>;

// An array holder whose prototype and elements are tree objects, each with the holder's name.
class TreeArrayHolder : public TreeNode<IJEXArrayHolder> {
public:
    TreeArrayHolder(ActorContext& context, const Class* cls) : TreeNode(context, cls) { node = NodeType::ArrayHolder; }
    explicit TreeArrayHolder(ReferenceManager& manager) : TreeNode(manager) { node = NodeType::ArrayHolder; }

    // The prototype and the elements stand beside the holder, under its parent. (Defined in
    // the support library, which therefore holds the class's virtual table.)
    void _setParent(const LocalReference& parent) override;

    void setPrototype(const Reference::Local<TreeObject>& prototype) {
        prototype->_setName(name());
        prototype->_setParent(getParent());
        prototype->joinArray(handleId(), NodeType::ArrayPrototype);
        mPrototype = Reference::Strong<IJEXObject>(handleId(), prototype.handleId());
    }

    // A holder has no children of its own: names reach into its prototype.
    LocalReference getChild(const symbol_t& name) const override {
        const LocalReference prototype = mPrototype.toLocal();
        return prototype ? prototype->getChild(name) : LocalReference();
    }
    void enumChildren(const IJEXObject::ChildVisitor&, EnumChildrenMode) const override {}

    LocalReference getArrayPrototype() override { return mPrototype.toLocal(); }
    Handle::Id getArrayPrototypeId() override { return mPrototype.handleId(); }
    std::uint64_t getArraySize() const override { return mElements.size(); }
    std::vector<Handle::Id> getArrayElementIdList() override {
        std::vector<Handle::Id> ids;
        for (const auto& element : mElements)
            ids.push_back(element.handleId());
        return ids;
    }
    std::int64_t arrayElementIndexOf(Handle::Id id) const override {
        for (std::size_t i = 0; i < mElements.size(); ++i)
            if (mElements[i].handleId().id() == id.id())
                return static_cast<std::int64_t>(i);
        return -1;
    }
    LocalReference getArrayItemAt(std::uint64_t index) override {
        return index < mElements.size() ? mElements[index].toLocal() : LocalReference();
    }
    LocalReference existingArrayItemAt(std::uint64_t index) override { return getArrayItemAt(index); }
    // Test elements are always given.
    void appendProvidedArrayItems(std::uint64_t, IJEXArrayElementProvider*) override {}
    // Test elements are always given; the slot index all ones appends.
    void appendArrayItem(LocalReference&& item, std::uint64_t index) override {
        const Reference::Local<TreeObject> element = item.cast<TreeObject>();
        JEX_ASSERT_X(element, "test arrays take tree objects");
        element->_setName(name());
        element->_setParent(getParent());
        element->joinArray(handleId(), NodeType::ArrayElement);
        const std::size_t at = std::min<std::uint64_t>(index, mElements.size());
        mElements.insert(mElements.begin() + static_cast<std::ptrdiff_t>(at),
                         Reference::Strong<IJEXObject>(handleId(), element.handleId()));
    }
    void removeArrayItem(std::uint64_t index) override {
        JEX_ASSERT(index < mElements.size());
        mElements.erase(mElements.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void removeAllArrayItem() override { mElements.clear(); }

private:
    Reference::Strong<IJEXObject> mPrototype;
    std::vector<Reference::Strong<IJEXObject>> mElements;
};

} // namespace jex::test
