#pragma once

// The generic script object: what every script object of the class libraries (and the
// runtime's own iterators and stack information) is built on. It keeps its class, its name,
// its place in the object tree (weak parent, strong ordered children, strong array holder
// for prototypes and elements), a packed life state, and on demand a record of per-object
// extras (sub type, special properties and values, hidden members, mixin parts, the
// namespace it stands for). The parent link lives in the object, as nearly every object of
// a class library has one; children, the array holder and the extras appear on first need,
// so that the many objects without them stay small.
//
// Subclasses extend it through the hooks (onInstancing, onLinked, onUnlinking, onDestroying,
// onDestroyed, onCloning, onMarshalling, onUnmarshalling, onSyncing, onHeavySyncing,
// onAfterFirstSync) and call the base hook first.

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/interfaces/mixin_interface.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/spec_base.h>
#include <jexrt/runtime/strong_variant.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/front_erasable_vector.h>
#include <jex/types/parcel.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class ClassManager;
class ClassSpec;
class Dump;
class PropertySpec;
enum class LogLevel : int;

namespace objects::builtin {

class SimpleObject : public IJEXObject {
public:
    // Life of a script object; only the transitions of updateObjectState are allowed.
    enum class ObjectState : std::uint8_t {
        Constructing = 0, // "<ctor>"
        Valid = 1,        // "N"
        Destroyed = 2,    // "#"
        Destructing = 3,  // "<dtor>"
    };
    // Links the object has; each is set once while Valid.
    enum class ObjectStateFlags : std::uint8_t {
        None = 0,
        HasParent = 1,
        HasArrayHolder = 2,
    };
    // A kind the caller gives a special property; the object only stores it and filters by
    // it. Other values than the named ones are the caller's own.
    enum class SpecialPropertyType : std::int32_t {
        Event = 0,  // event properties of the core library's event objects
        Hidden = 1, // carried by hidden markers
    };

    // Made by the class's factory (makeClass's for plain generic objects); the class model
    // names it afterwards. An abstract class ends the process.
    SimpleObject(ActorContext& context, const Class& cls, const symbol_t& subType);
    ~SimpleObject() override;

    // --- the script class "__builtin::__Object" (builtin_simple_object_class.cpp) ---
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // The factory of plain generic objects (a Class::Factory): a new, Valid, unnamed object.
    static Reference::Local<IJEXObject> factory(ActorContext& context, const Class& cls, const symbol_t& subType);

    // --- identity and state (builtin_simple_object.cpp) ---
    const symbol_t& name() const override { return mName; }
    const Class& cls() const override { return *mClass; }
    // Empty while there is no record of extras.
    const symbol_t& rawSubType() const override;
    NodeType nodeType() const override { return static_cast<NodeType>(mNodeType); }
    ObjectState internalState() const noexcept { return static_cast<ObjectState>(mState); }
    ObjectStateFlags internalStateFlags() const noexcept { return static_cast<ObjectStateFlags>(mStateFlags); }
    bool isBeforeFirstSync() const noexcept { return mBeforeFirstSync; }
    // The text diagnostics print for a state.
    static const char* stateText(ObjectState state) noexcept;

    // Script-level destruction: children removed last first, then unlinked; once only.
    void destroy() override;

    bool isNamespaceInstance() const override;
    const namespace_t& _getInstanceNamespace() const;
    void _setNamespaceInstance(const namespace_t& ns) override;

    // True unless a strong or weak reference or a stack frame holds the object (or its
    // class says its objects never are).
    bool isTemporaryObject() const override;
    bool isValidEventSender() const override;
    // Connected to the actor's root through parents.
    virtual bool isSyncable() const;

    bool isMonitorable() const override { return mMonitorable; }
    // Unchanged for classes whose objects are never monitorable; also asks the array holder.
    bool setMonitorable() override;
    // Records a change of that property with the actor's property value observer; nothing
    // while the object is not monitorable.
    void notifyChange(const symbol_t& propName);
    // Whether changes of the class's default property raise "Change" on this object.
    bool useChange() const noexcept { return mSpecialInfo && mSpecialInfo->useChangeEnabled; }
    // Whether the object is as its class makes every new one: Valid, unnamed, outside the tree
    // and every array, never synchronised, observed or made a namespace, without any member,
    // value or sub type of its own. An object that is can stand for a new one.
    bool holdsNothingOfItsOwn() const noexcept;

    // The part for that mixin class (compared by declaration identity); fatal when absent.
    IJEXMixinObject& mixinedObject(const ClassSpec& mixinSpec) const override;

    // --- member lookup (builtin_simple_object_members.cpp) ---
    // Per-object entries first (a hidden marker means "no such member"), then the class.
    // Final: the interpreter remembers members found here until a change of this object's
    // entries of that name counts its name bucket up; the frozen class never needs to.
    Property::Accessor property(const symbol_t& name, std::int64_t depth) final;
    Method::Accessor method(const symbol_t& name, std::int64_t depth) final;
    // method(name, -1) for a name asked of every object linked (Class::deepestMemberMethod):
    // the object's own members first, then the class's remembered answer; empty when none.
    Method::Accessor deepestMethod(const symbol_t& name);
    // Whether a child, or a property or method of this object alone (a hidden marker
    // included), answers the name before the class's members do: when not, property and
    // method find what the class's tables give for an object of its node type.
    bool ownsName(const symbol_t& name) const;
    PropertyMap enumVisibleProperties() override;
    MethodMap enumVisibleMethods() override;

    // --- special values (builtin_simple_object_members.cpp) ---
    // Stored strong on behalf of this object, so a held object lives while it is stored.
    Variant getSpecialValue(const symbol_t& name, Variant&& defaultValue) const;
    void setSpecialValue(const symbol_t& name, Variant&& value);
    void deleteSpecialValue(const symbol_t& name);
    bool hasSpecialValue(const symbol_t& name) const;
    // The stored value itself (void when absent), for a frame variable to stand for; it stays
    // where it is until the key is deleted or the object dies.
    StrongVariant* specialValueSlot(const symbol_t& name);
    // Moves whenever a stored value is deleted (on any object): a slot found while it stays
    // is still where its object keeps the value, as long as the object lives.
    static std::uint64_t valueErasures() noexcept { return sValueErasures.load(std::memory_order_relaxed); }
    // The object a stored reference points to; empty for anything else.
    Handle::Id getSpecialValueReferenceTarget(const symbol_t& name) const;
    // "__property:var:<class>.<member>.<property>": where a per-object property value lives.
    static symbol_t makeSpecialKeyForPropertyValue(const qname_t& className, const symbol_t& memberName,
                                                   const symbol_t& propertyName);

    // --- the object tree (builtin_simple_object_tree*.cpp) ---
    LocalReference getParent() const override;
    LocalReference getLatestParentIfAvailable() const override;
    // Final: the interpreter remembers children found here until a link, unlink or rename of a
    // child of that name here counts its name bucket up (only this class's tree changes do).
    LocalReference getChild(const symbol_t& name) const final;
    // Rules of this object's class for a new child; a same-named child that the link would
    // replace does not count against a maximum.
    void validateLinkeableChild(const LocalReference& newChild, const symbol_t& name) const override;
    // Rules of this object's class for a new parent.
    void validateLinkeableParent(const LocalReference& newParent) const override;
    // Links child under name before the child with handle `before` (at the end when empty or
    // unknown). Every check runs before a same-named child is replaced.
    void appendChild(const LocalReference& child, const symbol_t& name, Handle::Id before) override;
    bool removeChild(Handle::Id childId) override;
    bool removeChild(const symbol_t& name) override;
    void removeAllChildren() override;
    // The removal behind the script method that deletes children: only the children whose
    // isDeleteChildrenMethodTarget is true.
    void removeAllChildrenForJEXMethod();
    // Asks the parent to remove this object (its holder, for a prototype), then leaves the
    // array it is an element of.
    void unlinkFromParent();
    void enumChildren(const ChildVisitor& visitor, EnumChildrenMode mode) const override;
    // Whether any child entry is held, even one that enumChildren would not report.
    bool mayHaveChildren() const override { return mChildrenInfo && !mChildrenInfo->entries.empty(); }
    // Children whose recorded class derives from the given declaration, counted as enumChildren reports them.
    std::uint64_t countChildren(const ClassSpec& spec, EnumChildrenMode mode) const;

    Reference::Local<IJEXArrayHolder> getArrayHolder() const override;
    Handle::Id getArrayHolderId() const override;
    std::int64_t getArrayElementIndex() const override;
    // Asked on every method call and property write: answered from the kept state until some
    // link of the tree changes.
    bool isArrayParts() const override;
    // Whether isArrayParts is answered from the kept state, and the generation that keeps it:
    // objects hanging below a generic object may keep their own answer on the same terms.
    bool keepsArrayParts() const noexcept { return mArrayPartsGeneration == treeGeneration(); }
    // The node type changes only with the tree's generation.
    bool keepsPropagationAnswer() const override { return keepsArrayParts(); }
    static std::uint64_t treeGeneration() noexcept { return sTreeGeneration.load(std::memory_order_relaxed); }
    // Moves at every link and unlink, and at the end of an object that still has children: an
    // answer that follows an object's whole chain of parents (isConnectedToRoot) holds while it
    // stays. The tree's generation moves far less often.
    static std::uint64_t linkGeneration() noexcept { return sLinkGeneration.load(std::memory_order_relaxed); }

    bool isRootDirectNode() const override { return mRootDirectNode; }
    bool isClassDirectNode() const override { return mClassDirectNode; }

    void _setName(const symbol_t& name) override;
    void _setParent(const LocalReference& parent) override;
    void _addRootDirectNodeFlag() override;
    void _addClassDirectNodeFlag() override;
    // Rebuilds the name index now (lookups do it when it is dirty).
    void _rebuildChildrenMap() const;
    // Called by an array holder on its prototype and on each element.
    virtual void _switchToArrayPrototype(const Reference::Local<IJEXArrayHolder>& holder);
    virtual void _switchToArrayElement(const Reference::Local<IJEXArrayHolder>& holder);

    // --- cloning, marshalling, synchronisation, dump (builtin_simple_object_clone.cpp,
    //     _marshal.cpp, _sync.cpp, _dump.cpp) ---
    LocalReference clone() override;
    Parcel marshal() override;
    void unmarshal(Parcel& parcel) override;
    void sync(bool force) override;
    // Queues the object for the object manager's next synchronisation pass.
    void regSync();
    void coreDump(Dump& dump) const override;

protected:
    // --- hooks ---
    void onInstancing() override;
    void onLinked() override;
    void onUnlinking() override;
    virtual void onDestroying() {}
    virtual void onDestroyed() {}
    // Copies this object's extras and mixin state into target (a new object of the same class).
    virtual void onCloning(IJEXObject& target) const;
    // A check point and the name; subclasses append their part.
    virtual Parcel onMarshalling();
    virtual void onUnmarshalling(Parcel& parcel);
    // Set heavy to ask for onHeavySyncing.
    virtual void onSyncing(bool& heavy) { (void)heavy; }
    virtual void onHeavySyncing() {}
    virtual void onAfterFirstSync() {}

    // --- properties a subclass keeps (builtin_simple_object_members.cpp) ---
    // A property the subclass keeps in storage of its own, found before every other member of
    // the object; null when it keeps none of that name. Most classes keep none.
    virtual const Property* ownedProperty(const symbol_t& name) const;
    // Adds every property the subclass keeps to `into`, over any entry of the same name.
    virtual void addOwnedProperties(PropertyMap& into);

    // --- special properties and hidden members (builtin_simple_object_members.cpp) ---
    // A property of this object alone, stored as the special value of the same name; a name
    // that is already there ends the process.
    void addSpecialProperty(const symbol_t& name, SpecialPropertyType type, Variant&& initialValue, bool writable);
    // True also for a hidden marker.
    bool hasSpecialProperty(const symbol_t& name) const;
    // Drops the per-object property (or hidden marker) of that name, so that it can be added
    // again; its special value stays. Nothing happens when there is none.
    void removeSpecialProperty(const symbol_t& name);
    PropertyMap getSpecialProperties(SpecialPropertyType type);
    PropertyMap getAllSpecialProperties();
    void hideProperty(const symbol_t& name);
    void hideMethod(const symbol_t& name);
    // Registers (or removes) the handler that raises "Change" when the class's default
    // property changes; a class without one, or an unobservable one, only logs a warning.
    void setUseChange(bool on);
    // The class manager hides the methods that would empty a namespace instance.
    friend class jex::ClassManager;

private:
    struct ChildEntry {
        const Class* cls;
        Reference::Strong<IJEXObject> child;
    };
    // Ordered children and their name index, made by the first link.
    struct ChildrenInfo {
        explicit ChildrenInfo(SimpleObject& owner_) : owner(&owner_) {}
        SimpleObject* owner;
        // Children leave a long list from its front (a list emptied in order) without
        // moving all those behind them.
        FrontErasableVector<ChildEntry> entries;
        // Name -> position in entries; the first entry of a repeated name wins.
        std::unordered_map<symbol_t, std::size_t> nameIndex;
        // Rebuilt on the next lookup instead of after every insertion or removal.
        bool indexDirty = false;
    };
    struct SpecialProperty {
        // The declaration the property points to, shared with the copies that clones get.
        std::shared_ptr<const PropertySpec> spec;
        // Null for a hidden marker.
        std::unique_ptr<Property> property;
        SpecialPropertyType type;
    };
    // Per-object extras, made on first need.
    struct SpecialInfo {
        symbol_t subType;
        std::unordered_map<symbol_t, SpecialProperty> props;
        // Null for a hidden marker.
        std::unordered_map<symbol_t, std::unique_ptr<Method>> methods;
        std::unordered_map<symbol_t, StrongVariant> values;
        namespace_t instanceNamespace;
        std::vector<std::pair<const ClassSpec*, std::unique_ptr<IJEXMixinObject>>> mixined;
        bool useChangeEnabled = false;
        // The property value observer's id of the "Change" handler; 0 for none.
        std::uint64_t changeHandlerId = 0;
        // Unlinking dropped the handler with the object's other observers; linking the object
        // again registers it anew, as useChange still asks.
        bool changeHandlerDropped = false;
    };
    // The handler of useChange registered; a class without an observable default property only
    // logs a warning.
    void registerChangeHandler();

    SpecialInfo& specialInfo();
    // The per-object entry of a method name within the depth: true with `found` set (empty
    // for a hidden name) when there is one that answers.
    bool ownMethod(const symbol_t& name, std::int64_t depth, Method::Accessor& found);
    // The handle of mParent's object (empty when there is none), and a reference to it (dead
    // once it is gone).
    Handle::Id parentId() const noexcept { return mParent.handleId(handleId().tag()); }
    LocalReference parentReference() const;
    // Whether the object is linked now; mParent then names its parent.
    bool linked() const noexcept { return (mStateFlags & std::uint8_t(ObjectStateFlags::HasParent)) != 0; }

    void updateObjectState(ObjectState next);
    void setObjectStateFlag(ObjectStateFlags flag);
    void resetObjectStateFlag(ObjectStateFlags flag) noexcept;
    void switchToArrayNode(const Reference::Local<IJEXArrayHolder>& holder, NodeType nodeType);

    // Unlinks one child before its entry goes: onUnlinking (errors logged), observers,
    // parent cleared.
    void prepareForRemove(const LocalReference& child);
    // The position of that child's entry (searched from both ends), or the number of entries.
    std::size_t findEntry(const Handle::Id& childId) const;
    // Erases that child's entry and marks the name index dirty.
    void removeEntry(const Handle::Id& childId);
    // The position of the living child of that name, or -1.
    std::int64_t findChildEntry(const symbol_t& name) const;

    // An object-tree warning: the text at that level under ClsLib, translated with "@" and the
    // actor's source URL as a warning under Ide. The text is made only when one of them is
    // written: a link that replaces a child of the same name asks on every such link.
    void logObjectDiagnostic(LogLevel clsLibLevel, const std::function<QString()>& text) const;

    Reference::Local<SimpleObject> self() const;
    static QString tr(const char* sourceText, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    // The answer of isArrayParts, walked up the tree once and kept until the generation
    // moves: whenever a link of a generic object may change some object's answer (an array
    // switch, a link or unlink of anything but a normal object, of a normal object below
    // array parts), and at the end of one that still has children (any actor's: a shared
    // counter is cheaper than tracking whose subtree changed). Kept only when every object
    // on the way tracks its links this way.
    bool walkArrayParts(bool& keepable) const;
    static std::atomic<std::uint64_t> sTreeGeneration;
    static void treeChanged() noexcept { sTreeGeneration.fetch_add(1, std::memory_order_relaxed); }
    static std::atomic<std::uint64_t> sLinkGeneration;
    static void linkChanged() noexcept { sLinkGeneration.fetch_add(1, std::memory_order_relaxed); }
    static std::atomic<std::uint64_t> sValueErasures;
    mutable std::uint64_t mArrayPartsGeneration = 0;

    const Class* mClass;
    symbol_t mName;
    // The parent while the object is linked (linked()); after an unlink the latest parent,
    // which tools may link it back into. One weak reference serves both; the parent belongs
    // to this object's manager (it holds this object strongly), so the link keeps no manager.
    Reference::WeakLink mParent;
    // The holder of the array the object is the prototype or an element of.
    std::unique_ptr<Reference::Strong<IJEXArrayHolder>> mArrayHolder;
    std::unique_ptr<ChildrenInfo> mChildrenInfo;
    std::unique_ptr<SpecialInfo> mSpecialInfo;
    std::uint8_t mNodeType : 2;
    std::uint8_t mState : 2;
    std::uint8_t mStateFlags : 2;
    std::uint8_t mBeforeFirstSync : 1;
    std::uint8_t mMonitorable : 1;
    bool mRootDirectNode : 1;
    bool mClassDirectNode : 1;
    // Beside the packed bits rather than beside its generation, where it would take a word.
    mutable bool mArrayParts = false;
};

JEX_FLAG_SET_OPERATORS(SimpleObject::ObjectStateFlags)

static_assert(sizeof(SimpleObject) == 14 * sizeof(void*),
              "nearly every script object is one: what only some objects use lives in the records made on demand");

} // namespace objects::builtin
} // namespace jex
