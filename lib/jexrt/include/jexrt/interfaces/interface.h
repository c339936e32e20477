#pragma once

#include <jexrt/runtime/connection_rule.h>
#include <jexrt/runtime/handleable.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/assert.h>
#include <jex/types/non_copy_move.h>
#include <jex/types/parcel.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <list>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class ClassSpec;
class Dump;
class IJEXArrayHolder;
class IJEXMixinObject;
class StrongVariant;
class Variant;

// How an event is delivered (event declarations carry it too).
enum class EventModel : std::int32_t;

namespace loader {
class Request;
}

// Every object a script can see. It registers itself with the reference manager of the
// actor context that creates it and keeps the handle for its whole life; it is used only
// through references and never copied or moved.
class IJEXObject : public IHandleable, public non_copy_move {
public:
    // Which children enumChildren reports (bits). 0 reports every child, array holders
    // included, and no array elements; prototypes are never reported.
    enum class EnumChildrenMode : std::uint32_t {
        None = 0,
        SkipArrayHolders = 1,  // a child that is an array holder is not reported itself
        WithArrayElements = 2, // each element of a child array holder is reported, in index order
        SkipHiddenNames = 4,   // children whose name begins with "<" are not reported
    };
    friend constexpr EnumChildrenMode operator|(EnumChildrenMode a, EnumChildrenMode b) noexcept {
        return EnumChildrenMode(std::uint32_t(a) | std::uint32_t(b));
    }
    // Whether any bit of `bits` is set in `mode`.
    static constexpr bool has(EnumChildrenMode mode, EnumChildrenMode bits) noexcept {
        return (std::uint32_t(mode) & std::uint32_t(bits)) != 0;
    }

    using LocalReference = Reference::Local<IJEXObject>;
    using ChildVisitor = std::function<void(LocalReference&&)>;
    using PropertyMap = std::unordered_map<symbol_t, Property::Accessor>;
    using MethodMap = std::unordered_map<symbol_t, Method::Accessor>;

    // Registers the object in the context's reference manager (with the creation hold).
    explicit IJEXObject(ActorContext& context);
    // Releases the handle; a no-op when the manager has already taken the entry out.
    ~IJEXObject() override;

    Handle::Id handleId() const override { return Handle::Id(mSelfSerial, mSelfManager->id()); }

    // --- identity ---
    // The name in the parent, empty when unnamed.
    virtual const symbol_t& name() const = 0;
    virtual const Class& cls() const = 0;
    // The sub type given at creation (may be empty); see subType.
    virtual const symbol_t& rawSubType() const = 0;
    // "(<class>)'<name>'[<serial>]".
    virtual string_t toHRString();
    // toHRString's text with at most `characters` characters of it (then "..."), for showing
    // the object to a person; an object whose text shows its values builds only what is shown.
    virtual string_t toHRExcerpt(int characters);

    // --- copying and transfer between actors ---
    virtual LocalReference clone() = 0;
    virtual Parcel marshal() = 0;
    virtual void unmarshal(Parcel& parcel) = 0;
    // Brings dependent state up to date; force skips the object's own readiness test.
    virtual void sync(bool /*force*/) {}

    // --- kind ---
    virtual NodeType nodeType() const = 0;
    virtual bool isClassInstance() const { return false; }
    virtual bool isNamespaceInstance() const { return false; }
    virtual bool isMockInstance() const { return false; }
    virtual bool isTemporaryObject() const { return false; }
    virtual bool isValidEventSender() const { return true; }
    virtual bool isDeleteChildrenMethodTarget() const { return false; }
    virtual bool isRootDirectNode() const { return false; }
    virtual bool isClassDirectNode() const { return false; }
    // Whether property changes are reported to the property-value observer.
    virtual bool isMonitorable() const = 0;
    // Asks for monitoring; whether the object is now monitorable.
    virtual bool setMonitorable() = 0;
    // The object's part for one of its class's mixins; the default treats every request as
    // a broken invariant.
    virtual IJEXMixinObject& mixinedObject(const ClassSpec& mixinSpec) const;

    // --- members ---
    // Lookup through the class chain; a depth other than -1 only finds members declared at
    // a smaller depth. "<default>" stands for the default property. An accessor that
    // converts to false means there is no such member.
    virtual Property::Accessor property(const symbol_t& name, std::int64_t depth) = 0;
    virtual PropertyMap enumVisibleProperties() = 0;
    virtual Method::Accessor method(const symbol_t& name, std::int64_t depth) = 0;
    virtual MethodMap enumVisibleMethods() = 0;
    // Compatibility mode: the object's value (or its children's) as parameters of an outgoing
    // resource request; whether anything was added.
    virtual bool addRequestParameterCompatV(loader::Request& /*request*/, const symbol_t& /*name*/) {
        return false;
    }
    virtual bool addChildParamCompatV(loader::Request& /*request*/) { return false; }

    // --- the object tree ---
    // Tree queries are const so that the const helpers below can walk the tree.
    virtual LocalReference getParent() const = 0;
    // The last parent the object had, while that parent still exists.
    virtual LocalReference getLatestParentIfAvailable() const { return getParent(); }
    virtual LocalReference getChild(const symbol_t& name) const = 0;
    // Throw a script exception to refuse a link; the defaults accept.
    virtual void validateLinkeableChild(const LocalReference& /*child*/, const symbol_t& /*name*/) const {}
    virtual void validateLinkeableParent(const LocalReference& /*parent*/) const {}
    // Links the child under the name before the child `before` (at the end when empty).
    virtual void appendChild(const LocalReference& child, const symbol_t& name, Handle::Id before) = 0;
    virtual bool removeChild(Handle::Id child) = 0;
    virtual bool removeChild(const symbol_t& name) = 0;
    virtual void removeAllChildren() = 0;
    // Calls the visitor once per child that the mode selects, in child order.
    virtual void enumChildren(const ChildVisitor& visitor, EnumChildrenMode mode) const = 0;
    // False only for an object that surely has no child, and so is no one's ancestor: a link
    // refuses a loop without walking up from the parent then. Answered at once, whatever the
    // number of children.
    virtual bool mayHaveChildren() const { return true; }
    // The holder of the array of which this object is the prototype or an element.
    virtual Reference::Local<IJEXArrayHolder> getArrayHolder() const = 0;
    virtual Handle::Id getArrayHolderId() const = 0;
    // 0-based index in the array, -1 when the object is no element.
    virtual std::int64_t getArrayElementIndex() const = 0;

    // --- hooks of the tree ---
    // The object has been created and its first local reference exists.
    virtual void onInstancing() {}
    virtual void onLinked() {}
    virtual void onUnlinking() {}
    // The object, or a subtree containing it, is leaving the object tree.
    virtual void onUnlinkingFromObjectTree() {}

    // --- for the runtime's tree and class machinery only ---
    // Only while the object has no parent.
    virtual void _setName(const symbol_t& name) = 0;
    // An empty reference ends the link.
    virtual void _setParent(const LocalReference& parent) = 0;
    virtual void _setNamespaceInstance(const namespace_t& /*ns*/) {}
    virtual void _addRootDirectNodeFlag() {}
    virtual void _addClassDirectNodeFlag() {}

    // Writes the object's own section into an object dump.
    virtual void coreDump(Dump& dump) const = 0;

    // ===== non-virtual helpers, built on the operations above =====
    ActorContext& context() const noexcept {
        JEX_ASSERT(mContext != nullptr);
        return *mContext;
    }

    bool isNormalNode() const { return nodeType() == NodeType::Normal; }
    bool isArrayHolder() const { return nodeType() == NodeType::ArrayHolder; }
    bool isArrayPrototype() const { return nodeType() == NodeType::ArrayPrototype; }
    bool isArrayElement() const { return nodeType() == NodeType::ArrayElement; }
    // A prototype and everything inside one (elements of arrays declared there included).
    // Virtual so that an object that tracks its links can keep the answer between changes.
    virtual bool isArrayParts() const;
    // An element of an array inside a prototype, and everything below it down to the next
    // prototype.
    bool isArrayFragment() const;
    // A real object of the tree: normal or element, and not array parts.
    bool isSolidNode() const;

    std::vector<LocalReference> getChildren(EnumChildrenMode mode) const;
    // The reported children the filter accepts; an empty filter accepts all.
    std::vector<LocalReference> getChildren(const std::function<bool(const LocalReference&)>& filter,
                                            EnumChildrenMode mode) const;
    // The reported children whose class is `className` or inherits from it.
    std::vector<LocalReference> getChildren(const qname_t& className, EnumChildrenMode mode) const;
    std::uint64_t getChildrenCount(EnumChildrenMode mode) const;
    // This object first, then every descendant, depth first in child order.
    void enumDescendant(const std::function<void(const LocalReference&)>& visitor, EnumChildrenMode mode) const;

    // The object's own piece of a path name.
    string_t makeDetailName(bool withIds) const;
    // The dotted path from the top of the tree to this object.
    string_t makePathName(bool withIds) const;
    // The object a relative path ("a.b", "^.x", "items[2].y", "//.form1") designates;
    // empty when there is none. A syntax error is logged and ends the walk.
    LocalReference walkObjectTree(const string_t& path) const;
    // Whether the chain of parents (or of latest parents) reaches the actor's root object.
    bool isConnectedToRoot(bool useLatestParent) const;

    // A value kept alive on behalf of this object.
    StrongVariant makeStrong(Variant&& value) const;
    StrongVariant makeStrong(const Variant& value) const;

    // The primitive type the sub type names.
    Primitive::Type subType() const;
    static Primitive::Type subType(const ActorContext& context, const symbol_t& subTypeName);

    // Static members of a class of the context; ClassAccess_ClassNotFound for unknown classes.
    static Method::Accessor staticMethod(const ActorContext& context, const ClassSpec& cls, const symbol_t& name,
                                         std::int64_t depth);
    static Method::Accessor staticMethod(const ActorContext& context, const qname_t& cls, const symbol_t& name,
                                         std::int64_t depth);
    static Property::Accessor staticProperty(const ActorContext& context, const ClassSpec& cls, const symbol_t& name,
                                             std::int64_t depth);
    static Property::Accessor staticProperty(const ActorContext& context, const qname_t& cls, const symbol_t& name,
                                             std::int64_t depth);
    // The member as the base class `base` (and the levels below it) defines it.
    Method::Accessor superMethod(const symbol_t& name, const ClassSpec& base) const;
    Property::Accessor superProperty(const symbol_t& name, const ClassSpec& base) const;

    // Objects to which a call or a write on this object is carried over (the same objects
    // in every element of the enclosing arrays). isPropagateTargetEnumeable is true exactly
    // when enumPropagateTarget would return true; targets are appended to the list.
    bool isPropagateTargetEnumeable() const;
    // Whether isPropagateTargetEnumeable answers as it did last until the object tree's
    // generation moves (SimpleObject::treeGeneration), so that a caller may keep the answer
    // that long. False unless the class knows: a class that answers nodeType or isArrayParts
    // itself answers this as well.
    virtual bool keepsPropagationAnswer() const { return false; }
    bool enumPropagateTarget(std::list<LocalReference>& targets, bool firstElementOnly) const;

    // Iteration through "<iterator>" (its "hasNext" and "next") and this object's "[]": the
    // function gets each key and its value. False, without a call, when the object offers no
    // usable iteration; errors of the members reach the caller.
    using IterationVisitor = std::function<void(Variant&&, Variant&&)>;
    bool forEach(const IterationVisitor& visitor);
    static bool forEach(const LocalReference& object, const IterationVisitor& visitor);
    // Runs "<iterator>" once (without consuming it) to see whether the iteration is usable.
    bool isIterableObject() const;
    static bool isIterableObject(const LocalReference& object);

    // --- events: the one way native code raises an event on an object ---
    using EventArguments = std::unordered_map<symbol_t, Variant>;
    using EventResult = std::pair<bool, Variant>; // handled, and the handler's result
    // Makes the event object through the target's context, adds the arguments (read-only)
    // and the in-out arguments (writable), delivers it and reads the in-out arguments back:
    // an argument that handlers removed or hid comes back empty. The arguments map is
    // emptied. An empty target delivers nothing.
    static EventResult issueEvent(LocalReference&& target, const symbol_t& eventName, EventArguments&& arguments,
                                  EventArguments* inOutArguments, EventModel model);
    // Hands a prepared event object to the engine of its source's actor: queued (post) or
    // handled at once (send). A source that is gone or no valid event sender delivers
    // nothing. An object that is no event object raises Script_NonPostableEvent.
    static EventResult issueEvent(const LocalReference& event, EventModel model);
    // Sends; in compatibility mode the event is posted instead and nothing is handled yet.
    static EventResult sendEvent(LocalReference&& target, const symbol_t& eventName, EventArguments&& arguments,
                                 EventArguments* inOutArguments);
    static void postEvent(LocalReference&& target, const symbol_t& eventName, EventArguments&& arguments);

protected:
    // For objects of a bare reference manager (the engine's self-check suite, tests):
    // registered with the creation hold like any other, but without an actor context.
    explicit IJEXObject(ReferenceManager& manager);

private:
    void onHandleInstanced() override { onInstancing(); }

    LocalReference self() const;
    static QString tr(const char* source, const char* disambiguation = nullptr, int n = -1);
    // Never called: keeps the class's helper set complete for the compiler's checks.
    void _jex_class_definition_assert() const;

    static void enumPropagateTarget(std::list<LocalReference>& targets,
                                    const Reference::Local<IJEXArrayHolder>& holder,
                                    const std::vector<symbol_t>& path, bool firstElementOnly);
    std::pair<Reference::Local<IJEXArrayHolder>, std::vector<symbol_t>> makePathNearestArraHolder() const;
    // The iterator with its "hasNext" and "next" and this object's "[]"; all empty when one is missing.
    std::tuple<LocalReference, Property::Accessor, Method::Accessor, Method::Accessor> getValidIterator() const;

    IJEXObject(Handle::Id self, ActorContext* context) noexcept;

    // The object's handle, as its serial and its manager: the manager outlives the objects
    // it owns, so the handle's manager id is read from it rather than kept in every object.
    std::uint64_t mSelfSerial;
    ReferenceManager* mSelfManager;
    ActorContext* mContext;
};

static_assert(sizeof(IJEXObject) == 4 * sizeof(void*), "every script object carries it");

} // namespace jex
