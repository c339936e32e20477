#pragma once

// The class registry of one actor: every runtime class the actor knows (by qualified name
// and by the declaration it was built from) with the class object that stands for it in
// scripts, the actor's namespaces (each with its singleton instance object), the namespace
// constants, what using-declarations made visible by short name, and the custom literal
// parsers. It owns the classes until the actor ends, so that classes derived from them
// (which point at their base) stay valid. Used only on the actor's thread.

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/spec_base.h>

#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace jex {

class Class;
class ClassSpec;
class Dump;
class IJEXObject;
class MethodSpec;
class PropertySpec;

namespace detail {
// A side index over the keys of a map by qualified name, so that a name assembled from
// pieces (a namespace prefix, a namespace, a last symbol) can be looked up without building
// a qname_t. Keys are hashed as the flat sequence of their symbols.
class QNameIndex {
public:
    // The flat symbol sequence prefix[0..prefixLength) ++ middle ++ last (last may be null).
    struct Pieces {
        const namespace_t* prefix = nullptr;
        std::size_t prefixLength = 0;
        const namespace_t* middle = nullptr;
        const symbol_t* last = nullptr;
    };

    void insert(const qname_t& key);
    void erase(const qname_t& key);
    void clear() noexcept { mIndex.clear(); }
    // The stored key equal to the pieces, or null.
    const qname_t* find(const Pieces& pieces) const;

private:
    struct Identity {
        std::size_t operator()(std::size_t h) const noexcept { return h; }
    };
    std::unordered_multimap<std::size_t, const qname_t*, Identity> mIndex;
};
} // namespace detail

class ClassManager final : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::ClassManager;

    // Makes the object of a custom literal (for example CSV"..."): the literal's text and
    // its option strings.
    using CustomParser = std::function<Reference::Local<IJEXObject>(ActorContext&, const string_t&,
                                                                     const std::vector<string_t>&)>;
    // Which kinds of namespace constants an operation concerns.
    enum class ConstantType : std::uint32_t { None = 0, Namespace = 1, Dollar = 2, Both = 3 };

    using ClassMap = std::unordered_map<qname_t, std::unique_ptr<const Class>>;
    using UsingClassMap = std::unordered_map<symbol_t, const Class*>;
    using ConstantMap = std::unordered_map<qname_t, Primitive>;
    // Builds a deferred class in the actor and registers it (registerClass).
    using ClassLoad = std::function<void(ActorContext&, const qname_t&)>;

    explicit ClassManager(ActorContext& context);
    ~ClassManager() override;

    void setup() override {}
    // Empties the registry (using entries, classes, stored declarations, constants); the
    // custom parsers and the object manager's permanent references stay.
    void dispose() override;

    // --- registration ---
    // Freezes the class, validates it (a library class only the first time its name is
    // registered in the process, a script-defined class every time), makes its class object
    // and keeps both. "__builtin::__Class" must be registered before any other class. A
    // second class of the same name in this actor ends the process. attach appends the class
    // object to its namespace's instance, creating the namespace when needed.
    const Class& registerClass(std::unique_ptr<Class>&& cls, bool attach);
    // A library class built on first use, so that its library (and what that links) is
    // opened only when a script needs the class: every lookup by name, by short name through
    // a using-declaration or by declaration, and every enumeration, first calls load, which
    // registers it. A load that registers nothing leaves the class unknown, as if it had
    // never been offered. Its namespace exists from now on, as for a registered class. A name
    // registered or offered already is ClassDefinition_DuplicatedClassName.
    void registerDeferredClass(const ClassSpec& spec, ClassLoad load);
    // The same for a class of an opened library known by its name and base alone (its line in
    // the library's class index): its declaration, too, is made by the load. Unlike an indexed
    // class, it is the library's own offer, which importing the library again does not drop.
    void registerDeferredClass(const qname_t& name, const qname_t& super, ClassLoad load);
    // A class of a library that this actor has not opened, offered by the library's index
    // (plugin::ClassIndex) by its name and base alone: it waits as a deferred class does, and
    // its load opens the library into the actor (which first drops what still waits of it).
    void registerIndexedClass(const qname_t& name, const qname_t& super, const string_t& library, ClassLoad load);
    // Forgets the library's indexed classes that still wait, before the library registers its
    // own; using-declarations that name them find what the library registers. Its waiting
    // extras (below) go too: the library registers them itself.
    void dropIndexedClasses(const string_t& library);
    // An indexed library whose extras (constants, namespace objects) a script could name
    // before any of its classes: what scripts see must not depend on when it opens, so a name
    // that is found nowhere opens it (openWaitingExtras) before the name counts as unknown.
    void registerWaitingExtras(const string_t& library, std::function<void(ActorContext&)> open);
    // Opens every library whose extras wait; false when none waited. The interpreter asks it
    // once for a name it finds nowhere, then looks again.
    bool openWaitingExtras();
    // Whether the class waits for its first use.
    bool isDeferred(const qname_t& name) const { return mDeferredClasses.count(name) != 0; }
    // Creates the namespace's instance from the instance class (enclosing namespaces first),
    // NamespaceDefinition_DuplicatedNamespace when it exists and allowExisting is false.
    void registerNamespace(const namespace_t& ns, const qname_t& instanceClass, bool attachClasses,
                           bool allowExisting);
    // With "__builtin::__Object", no attaching, no existing registration allowed.
    void registerNamespace(const namespace_t& ns);
    // NamespaceConstantDefinition_DuplicatedNamespaceConstantName when the name is taken.
    void registerNamespaceConstant(const qname_t& name, Primitive&& value);
    void unregisterNamespaceConstant(const qname_t& name);
    void registerCustomParser(const symbol_t& name, CustomParser&& parser);
    // Declarations built at run time, kept until dispose (after the classes made from them).
    ClassSpec& storeSpec(std::unique_ptr<ClassSpec>&& spec);
    MethodSpec& storeSpec(std::unique_ptr<MethodSpec>&& spec);
    PropertySpec& storeSpec(std::unique_ptr<PropertySpec>&& spec);

    // --- using-declarations ---
    // A class (or, with the name part "*", every class registered in the namespace now)
    // visible by its short name or the alias.
    void addUsingClass(const qname_t& name, const symbol_t& alias);
    // A static method of a class or a function of a namespace ("*": all) visible by its name.
    void addUsingFunction(const qname_t& name, const symbol_t& function);
    // The namespace's classes and dollar constants visible by short name.
    void addUsingNamespace(const namespace_t& ns);
    void addUsingNamespaceConstants(const namespace_t& ns, ConstantType flags);

    // --- lookups: never throw for a missing entry, never allocate (but to build a deferred class) ---
    const Class* find(const qname_t& name) const;
    // From inside a namespace: from::name, then with from's innermost symbols removed one by
    // one down to name itself; then, for a name without namespace, the using-declarations.
    const Class* find(const qname_t& name, const namespace_t& from) const;
    // The class built from exactly this declaration object.
    const Class* find(const ClassSpec& spec) const;
    // The same, but ClassAccess_ClassNotFound when there is none.
    const Class& get(const qname_t& name) const;
    const Class& get(const qname_t& name, const namespace_t& from) const;
    const Class& get(const ClassSpec& spec) const;
    Reference::Local<IJEXObject> findNamespaceInstance(const namespace_t& ns) const;
    // from::ns, then with from's innermost symbols removed one by one down to ns itself.
    Reference::Local<IJEXObject> findNamespaceInstance(const namespace_t& ns, const namespace_t& from) const;
    const Primitive* findNamespaceConstant(const qname_t& name, ConstantType flags) const;
    // The opened namespaces (newest first), then from and its enclosing namespaces (not the
    // global one).
    const Primitive* findNamespaceConstant(const symbol_t& name, const namespace_t& from, ConstantType flags) const;
    // Whether the constant that the lookup of a dollar name found is one of the runtime's own
    // stand-ins for the previous generation's constants ("__compat": $TRUE and $FALSE) while
    // a library whose extras wait may hold that name itself (the compatibility library's are
    // integers): the name is then looked up again once those libraries are open.
    bool isStandInBeforeWaitingExtras(const symbol_t& name, const Primitive* found) const;
    CustomParser findCustomParser(const symbol_t& name) const;
    // Counts every change that can give a class name another answer: a class registered,
    // offered for first use, built or dropped, a using-declaration of classes. An answer
    // remembered under one count holds while the count stays.
    std::uint64_t classGeneration() const noexcept { return mClassGeneration; }

    // --- enumeration ---
    const ClassMap& getAllClasses() const;
    const UsingClassMap& getUsingClasses() const;
    const std::vector<namespace_t>& getUsingNamespaces() const noexcept { return mUsingNamespaces; }
    std::map<qname_t, const Class*> exportSortedAllClasses() const;
    ConstantMap enumAllNamespaceConstants() const;

    // The class section of a core dump: every registered class gets a class number, then
    // one section each (number, name, base class number or -1, defining source URL).
    void coreDump(Dump& dump) const;

private:
    // The constants map (and its index) that a name's first character selects.
    ConstantMap& constantsFor(const qname_t& name);
    detail::QNameIndex& constantIndexFor(const qname_t& name);
    const Primitive* searchConstants(const symbol_t& name, const namespace_t& from,
                                     const std::vector<namespace_t>& opened, const ConstantMap& constants,
                                     const detail::QNameIndex& index) const;
    void validateOnce(const Class& cls) const;
    // Builds the waiting class of that name; null when none waits or its load registered none.
    const Class* makeDeferred(const qname_t& name) const;
    void makeAllDeferred() const;
    // A wildcard using-declaration's waiting classes of the namespace, by short name.
    void useDeferredClasses(const namespace_t& ns);
    // The class a short name's using-declaration waits for, built now; null when none waits.
    const Class* makeUsedDeferred(const symbol_t& name) const;
    void attachToNamespace(const Class& cls, const Reference::Local<IJEXObject>& classObject);
    void useStaticMethods(const qname_t& name, const symbol_t& function, const Reference::Local<IJEXObject>& classObject);
    void useNamespaceFunctions(const qname_t& name, const symbol_t& function, const Reference::Local<IJEXObject>& nsInst);
    void useGlobalFunction(const symbol_t& name, const Reference::Local<IJEXObject>& function);

    std::vector<namespace_t> mUsingNamespaces;
    ConstantMap mNamespaceConstants;
    ConstantMap mDollarConstants;
    std::vector<namespace_t> mUsingConstantNamespaces;
    std::vector<namespace_t> mUsingDollarConstantNamespaces;
    ClassMap mClassMaster;
    std::unordered_map<const ClassSpec*, const Class*> mClassesBySpec;
    UsingClassMap mUsingClasses;
    struct DeferredClass {
        const ClassSpec* spec; // null for an indexed class
        ClassLoad load;
        qname_t super;    // an indexed class's base (the declaration's otherwise)
        string_t library; // an indexed class's library
    };
    void offerDeferred(const qname_t& name, DeferredClass&& waiting);
    // Offered but not built yet; their names are in mClassIndex too, so lookups from a
    // namespace find them at the same step as a built class.
    std::unordered_map<qname_t, DeferredClass> mDeferredClasses;
    std::vector<std::pair<string_t, std::function<void(ActorContext&)>>> mWaitingExtras;
    // Short names of using-declarations whose class waits (never also in mUsingClasses).
    std::unordered_map<symbol_t, qname_t> mUsingDeferredClasses;
    std::vector<std::unique_ptr<ClassSpec>> mClassSpecs;
    std::vector<std::unique_ptr<PropertySpec>> mPropertySpecs;
    std::vector<std::unique_ptr<MethodSpec>> mMethodSpecs;
    std::unordered_map<symbol_t, CustomParser> mCustomParsers;

    // Lookups of names assembled from pieces: over mClassMaster, the two constant maps and
    // the namespaces registered here (kept across dispose, like their instances).
    detail::QNameIndex mClassIndex;
    detail::QNameIndex mNamespaceConstantIndex;
    detail::QNameIndex mDollarConstantIndex;
    std::unordered_set<qname_t> mNamespaceKeys;
    detail::QNameIndex mNamespaceIndex;
    // Lookups that build a waiting class count it up too.
    mutable std::uint64_t mClassGeneration = 1;

    // Library classes validated in this process (their declarations are shared by every actor).
    static std::unordered_set<qname_t>& sValidatedClasses();
    static std::mutex& sValidatedClassesMutex();
};

JEX_FLAG_SET_OPERATORS(ClassManager::ConstantType)

} // namespace jex
