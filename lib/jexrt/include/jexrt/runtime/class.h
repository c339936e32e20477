#pragma once

// The runtime form of one script class inside one actor context. A class library (or the
// engine, for script classes) makes it from its declaration, registers one function per
// declared member, and hands it to the actor's class manager, which freezes it (building the
// member tables across base class and mixins) and validates it. A frozen class is read-only.
//
// Depths: a class's depth is its base's depth plus one (0 without base) plus the number of
// its mixins; each mixin occupies one level between the base and the class. A member's depth
// is the depth of the level that implements it, and lookups take the deepest implementation
// below an optional limit.

#include <jexrt/interfaces/interface.h>
#include <jexrt/interfaces/mixin_interface.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/compiled_connection_rule.h>
#include <jexrt/runtime/constant.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/non_copy_move.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jex {

class ActorContext;
class IJEXArrayHolder;
class Variant;

class Class : public non_copy_move {
public:
    using Factory = std::function<Reference::Local<IJEXObject>(ActorContext&, const Class&, const symbol_t&)>;
    using MixinFactory = std::function<std::unique_ptr<IJEXMixinObject>(IJEXObject&)>;
    using FieldInitializer = std::function<void(const Reference::Local<IJEXObject>&)>;
    // Links a new object into its parent before it is initialised (previous generation).
    using AppendPred = std::function<void(const symbol_t&, const Reference::Local<IJEXObject>&)>;

    using StaticInvoker = std::function<Variant(ActorContext&, std::vector<Variant>&&)>;
    using StaticGetter = std::function<Variant(ActorContext&)>;
    using StaticSetter = std::function<void(ActorContext&, Variant&&)>;

    // Every table is keyed by member name; names compare without regard to ASCII case.
    template <typename T>
    using Table = std::unordered_map<symbol_t, T>;
    // Per name, the implementations of all levels sorted by depth, deepest last.
    template <typename T>
    using Resolved = Table<std::vector<const T*>>;

    // Member properties and methods exist once per node variant: index 0 for Normal nodes,
    // 1 for array prototypes, 2 for array elements (see variantOf).
    static constexpr std::size_t kVariants = 3;
    static std::size_t variantOf(NodeType nodeType) noexcept {
        return nodeType == NodeType::ArrayPrototype ? 1 : nodeType == NodeType::ArrayElement ? 2 : 0;
    }

    // The declarations that are ready for the actor, filled once by make.
    struct SpecTables {
        Table<const ConstantSpec*> constants;
        Table<const PropertySpec*> staticProperties;
        std::array<Table<const PropertySpec*>, kVariants> memberProperties;
        Table<const MethodSpec*> staticMethods;
        std::array<Table<const MethodSpec*>, kVariants> memberMethods;
        Table<const EventSpec*> events;
    };
    // The members this class implements itself: registered, or made by freeze (constants
    // and OverrideNoImpl members).
    struct OwnTables {
        Table<std::unique_ptr<Constant>> constants;
        Table<std::unique_ptr<Property>> staticProperties;
        std::array<Table<std::unique_ptr<Property>>, kVariants> memberProperties;
        Table<std::unique_ptr<Method>> staticMethods;
        std::array<Table<std::unique_ptr<Method>>, kVariants> memberMethods;
    };

    ~Class();

    // --- making (before freeze) ---
    // An ordinary, abstract or indirect class.
    static std::unique_ptr<Class> make(ActorContext& context, const ClassSpec& spec, Factory factory,
                                       FieldInitializer fieldInitializer);
    static std::unique_ptr<Class> makeMixin(ActorContext& context, const ClassSpec& spec, MixinFactory mixinFactory,
                                            FieldInitializer fieldInitializer);

    // A depth of -1 means the class's own depth. A since version above the actor's API
    // version skips the registration; a member the declaration lacks, a duplicate or a
    // registration after freeze ends the process.
    void registerMemberMethod(const symbol_t& name, ApiVersion since, Method::Invoker invoker, NodeType nodeType,
                              std::int64_t depth = -1);
    // The same for a function in the direct form (Method::Direct), given this class's context.
    void registerMemberMethod(const symbol_t& name, ApiVersion since, Method::Direct::Function function,
                              NodeType nodeType, std::int64_t depth = -1);
    // `plain` tells what the getter and setter are when they keep to the property's own
    // variable (a script class's, Property::PlainValue).
    void registerMemberProperty(const symbol_t& name, ApiVersion since, Property::Getter getter,
                                Property::Setter setter, const TypeInfo& type, NodeType nodeType,
                                std::int64_t depth = -1, const Property::PlainValue& plain = {});
    void registerStaticMethod(const symbol_t& name, ApiVersion since, StaticInvoker invoker, std::int64_t depth = -1);
    void registerStaticMethod(const symbol_t& name, ApiVersion since, Method::Direct::Function function,
                              std::int64_t depth = -1);
    // A static method whose function takes the member form itself (it is given no object), held
    // as it is: what the method's own accessors (Method::scriptBody) find in it stays there.
    void registerStaticMethodInMemberForm(const symbol_t& name, ApiVersion since, Method::Invoker invoker,
                                          std::int64_t depth = -1);
    void registerStaticProperty(const symbol_t& name, ApiVersion since, StaticGetter getter, StaticSetter setter,
                                std::int64_t depth = -1, const Property::PlainValue& plain = {});

    // Builds the final member tables; once per class.
    void freeze();
    bool isFrozen() const noexcept { return mFreezed; }

    // Checks a frozen class against its declaration; defects end the process.
    void validate() const;

    // --- plain accessors ---
    ActorContext& context() const noexcept { return *mContext; }
    const ClassSpec& spec() const noexcept { return *mSpec; }
    const qname_t& name() const noexcept { return mSpec->name(); }
    symbol_t simpleName() const { return mSpec->name().name(); }
    std::int64_t depth() const noexcept { return mDepth; }
    const Class& super() const;
    bool hasSuper() const noexcept { return mSuper != nullptr; }
    const std::vector<const Class*>& mixins() const noexcept { return mMixins; }
    // Whether this class or one of its bases has a mixin: only then has a new object mixin parts.
    bool hasMixinParts() const noexcept { return mHasMixinParts; }
    const Factory& factory() const noexcept { return mFactory; }
    bool hasFactory() const noexcept { return static_cast<bool>(mFactory); }
    const MixinFactory& mixinFactory() const noexcept { return mMixinFactory; }
    bool hasMixinFactory() const noexcept { return static_cast<bool>(mMixinFactory); }
    ClassFeature features() const noexcept { return mSpec->features(); }
    const symbol_t& getDefaultPropertyName() const noexcept { return mDefaultPropertyName; }
    const symbol_t& getDefaultSubType() const noexcept { return mDefaultSubType; }
    const std::vector<ConnectionRule::CompiledParentRuleSet>& parentRuleSets() const noexcept {
        return mParentRuleSets;
    }
    const std::vector<ConnectionRule::CompiledChildrenRuleSet>& childrenRuleSets() const noexcept {
        return mChildrenRuleSets;
    }
    // Whether some children rule set has a maximum, and so counts the children already there.
    bool childrenRulesCount() const noexcept { return mChildrenRulesCount; }
    // The link checks' remembered verdicts (ConnectionRule::acceptChild and acceptParent).
    ConnectionRule::Admitted& admittedChild() const noexcept { return mAdmittedChild; }
    ConnectionRule::Admitted& admittedParent() const noexcept { return mAdmittedParent; }
    const SpecTables& specTables() const noexcept { return mSpecTables; }
    const OwnTables& ownTables() const noexcept { return mOwn; }

    // --- lookup (frozen class; never fails: absent members give unfound accessors) ---
    Method::Accessor findMemberMethod(IJEXObject* object, const symbol_t& name, std::int64_t depthLimit = -1) const;
    Property::Accessor findMemberProperty(IJEXObject* object, const symbol_t& name,
                                          std::int64_t depthLimit = -1) const;
    Method::Accessor findStaticMethod(const symbol_t& name, std::int64_t depthLimit = -1) const;
    // The deepest member method of the name for objects of the node type, or null: the member
    // findMemberMethod finds without a limit, remembered per node variant for the one name a
    // caller asks of every object it meets (a method run at each link), as a frozen class's
    // members never change. Asking for another name forgets the first.
    const Method* deepestMemberMethod(NodeType nodeType, const symbol_t& name) const;
    Property::Accessor findStaticProperty(const symbol_t& name, std::int64_t depthLimit = -1) const;

    // The constant's value, or null / ClassAccess_ConstantNotFound.
    const Primitive* findConstant(const symbol_t& name, std::int64_t depthLimit = -1) const;
    const Primitive& getConstant(const symbol_t& name, std::int64_t depthLimit = -1) const;
    // The enum of this class or of the nearest base class that declares it; null /
    // ClassAccess_ConstantGroupNotFound.
    const EnumSpec* findEnum(const symbol_t& name) const;
    const EnumSpec& getEnum(const symbol_t& name) const;

    // --- hierarchy ---
    // The class of this hierarchy (mixins included) built from that declaration, or null.
    const Class* findInheritedClass(const ClassSpec& spec) const;
    const Class* findInheritedClass(const qname_t& name) const;
    bool inheritsFrom(const ClassSpec& spec) const { return findInheritedClass(spec) != nullptr; }
    bool inheritsFrom(const qname_t& name) const { return findInheritedClass(name) != nullptr; }
    // The depth at which cls sits in this hierarchy (as a mixin level or a class), or -1.
    std::int64_t getDepthInThisClass(const Class& cls) const;
    std::int64_t getMaxMemberPropertyDepth(const IJEXObject& object, const symbol_t& name) const;

    static const Class& getClassFromSpec(ActorContext& context, const ClassSpec& spec);
    static const Class& getClassFromSpec(const IJEXObject& object, const ClassSpec& spec);
    static IJEXMixinObject& getMixinObjectFromSpec(IJEXObject& object, const ClassSpec& mixinSpec);
    static const IJEXMixinObject& getMixinObjectFromSpec(const IJEXObject& object, const ClassSpec& mixinSpec);

    // --- enumeration (each call builds a new map) ---
    // Declarations of the own tables (variant first, then Normal), then of the base classes
    // unless ownOnly; names already present win.
    Table<const MethodSpec*> enumMemberMethods(NodeType nodeType, bool ownOnly) const;
    Table<const PropertySpec*> enumMemberProperties(NodeType nodeType, bool ownOnly) const;
    // The deepest members of every level, mixins included, bound to the object.
    Table<Method::Accessor> enumMemberMethods(IJEXObject* object) const;
    Table<Property::Accessor> enumMemberProperties(IJEXObject* object) const;
    Table<Method::Accessor> enumStaticMethods(bool ownOnly) const;
    Table<Property::Accessor> enumStaticProperties(bool ownOnly) const;
    Table<const ConstantSpec*> enumConstants(bool ownOnly) const;

    // --- instantiation (frozen class) ---
    // The factory's new object, named when name is not empty; no initialisation.
    Reference::Local<IJEXObject> allocate(const symbol_t& name, const symbol_t& subType) const;
    // A new object with its field initializer and "<init>" run.
    Reference::Local<IJEXObject> instantiation(std::vector<Variant>&& arguments, const symbol_t& name,
                                               const symbol_t& subType, bool allowIndirect) const;
    Reference::Local<IJEXArrayHolder> instantiationArray(std::uint64_t initialSize, const symbol_t& subType,
                                                         bool allowIndirect) const;
    Reference::Local<IJEXObject> instantiationAndAppend_compat_norvaneV(std::vector<Variant>&& arguments,
                                                                       const symbol_t& name,
                                                                       const symbol_t& subType, bool allowIndirect,
                                                                       const AppendPred& appendPred) const;
    void invokeFieldInitializer(const Reference::Local<IJEXObject>& object) const;

protected:
    static std::unique_ptr<Class> _make(ActorContext& context, const ClassSpec& spec, Factory factory,
                                        MixinFactory mixinFactory, FieldInitializer fieldInitializer);

private:
    struct ResolvedTables {
        Resolved<Constant> constants;
        Resolved<Property> staticProperties;
        std::array<Resolved<Property>, kVariants> memberProperties;
        Resolved<Method> staticMethods;
        std::array<Resolved<Method>, kVariants> memberMethods;
        Table<const EventSpec*> events;
    };
    // Keeps the copies that freeze made of the mixins' members alive.
    struct MixinOwners {
        std::vector<std::unique_ptr<Constant>> constants;
        std::vector<std::unique_ptr<Property>> properties;
        std::vector<std::unique_ptr<Method>> methods;
    };

    Class(ActorContext& context, const ClassSpec& spec, const Class* super, std::vector<const Class*>&& mixins);

    void registerMethod(Table<std::unique_ptr<Method>>& own, const Table<const MethodSpec*>& specs,
                        const symbol_t& name, ApiVersion since, Method::Invoker&& invoker, std::int64_t depth);
    void registerProperty(Table<std::unique_ptr<Property>>& own, const Table<const PropertySpec*>& specs,
                          const symbol_t& name, ApiVersion since, Property::Getter&& getter,
                          Property::Setter&& setter, const TypeInfo* type, std::int64_t depth,
                          const Property::PlainValue& plain);
    void resolveOverrideNoImpl();
    void resolveTables();

    ActorContext* mContext;
    const ClassSpec* mSpec;
    bool mFreezed = false;
    const Class* mSuper;
    std::vector<const Class*> mMixins;
    bool mHasMixinParts = false;
    std::int64_t mDepth;
    Factory mFactory;
    MixinFactory mMixinFactory;
    FieldInitializer mFieldInitializer;
    std::vector<ConnectionRule::CompiledParentRuleSet> mParentRuleSets;
    std::vector<ConnectionRule::CompiledChildrenRuleSet> mChildrenRuleSets;
    bool mChildrenRulesCount = false;
    mutable ConnectionRule::Admitted mAdmittedChild;
    mutable ConnectionRule::Admitted mAdmittedParent;
    SpecTables mSpecTables;
    OwnTables mOwn;
    MixinOwners mMixinOwners;
    ResolvedTables mResolved;
    // deepestMemberMethod's answers: bit v of `known` set when found[v] is the answer for variant v.
    struct RememberedMethod {
        symbol_t name;
        std::array<const Method*, kVariants> found{};
        std::uint8_t known = 0;
    };
    mutable RememberedMethod mRememberedMethod;
    symbol_t mDefaultPropertyName;
    symbol_t mDefaultSubType;
};

} // namespace jex
