#pragma once

// What the name instructions of an actor remember between steps. A name found on a generic
// script object is remembered per instruction (per name of its path): the object, the answer
// (a child, a property or method of the object, or a global function seen from its scope) and
// a stamp of what could change that answer. Two counts make the stamp: the actor's name
// generation, which a change that can give names on many objects another answer counts up (an
// object switched into an array or made a namespace instance, a namespace constant or a global
// function, also by a using-declaration, registered or dropped, a clone's members), and the
// count of the answer's bucket. A lookup from an object reads the object's own children and
// members, then the names of the object and its ancestors (never their children or members),
// then the global functions. So an answer of the object's own (a child, member or static
// method) changes only when a child or member of that name comes or goes on that object: its
// bucket hashes object and name. A global function seen from an object changes also when an
// object of that name joins the object's chain of ancestors (a parent linked under one, one
// renamed to it), wherever in the tree that happens: its bucket hashes the name alone. A link
// or unlink counts the buckets of the child's name on its parent (an unnamed child shadows no
// name) and, when the child takes a new parent, the name buckets of that parent's chain; a
// member change counts its name on its object. Buckets are shared, so a collision forgets
// more, never less.
// Class member tables need no count: a class is frozen before any object of it exists. A static
// method of the object's own class is remembered too, and so are a class object's methods and
// static properties and the global functions seen from it (a class object holds no child and no
// member of its own); lookups that end elsewhere (constants, the static properties of an object's
// class, classes) are not. A namespace path ("Bench::Tally") is remembered on no object, under
// the class manager's generation as well: its answer is a class object or a namespace instance,
// both permanent references of the actor.
// The types that a unit's variables and results declare are remembered beside the names, as
// the actor resolved them from a namespace, under the class manager's own generation: they
// hold until a class or a using-declaration of classes changes.
// Used on the actor's thread only, like the rest of the actor.

#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jex {
class Class;
class IJEXObject;
class Property;
class StrongVariant;
struct _ref_info;
} // namespace jex

namespace jex::objects::builtin {
class FunctionObject;
} // namespace jex::objects::builtin

namespace jex::vm {

class Executable;

// One remembered lookup: on the object of serial `holder` the name is `answer`, while its
// stamp is the one the cache gives its bucket (NameCache::holds). Stamp 0 remembers nothing.
struct NameSite {
    enum class Kind : std::uint8_t {
        // A child of the holder, or a global function seen from it: `object`. A global function
        // that passes its calls on to a method (a method reference) has that method in `method`
        // and the object that the reference keeps in `bound` as well; `boundTarget` tells
        // whether the method runs on that object or, being static, on none.
        Object,
        // The holder's property `property`; a static one (a class object's) runs on no object
        // and has the holder in `bound` as well.
        Property,
        Method,   // the holder's method `method`
        // A static method `method` of the holder's class, called on the class object `bound`
        // (a permanent reference: registering or dropping one counts the generation up).
        StaticMethod,
    };
    // What a call of the answer by its bare name comes down to, worked out with the answer, so
    // that such a call asks the site this alone.
    enum class Road : std::uint8_t {
        Read,     // a property: the instruction itself reads its value
        Member,   // the holder's method `method`, run on the holder
        Static,   // the static method `method` of the holder's class, run on no object
        // A global function that passes its calls on to `method`: a static script method,
        // which finds its class object itself; a constant method run on no object; any
        // other, run on what the function keeps in `bound`.
        BoundStatic,
        BoundFree,
        Bound,
        Function, // the object `object`, called as itself
    };
    // Serials are never reused, so the serial alone tells the holder apart.
    std::uint64_t holder = 0;
    std::uint64_t stamp = 0;
    Handle::Id object;
    // The object `object` itself and its entry in the actor's reference manager, for as long as
    // the site remembers it: the holder keeps it as a child, or the actor as a global function,
    // and either change forgets the answer. A call made from the site takes the callee from
    // here, without finding its entry or making a reference; `function` is that object when it
    // is a script function. Null when the object belongs to another manager.
    IJEXObject* callee = nullptr;
    _ref_info* calleeEntry = nullptr;
    objects::builtin::FunctionObject* function = nullptr;
    Handle::Id bound;
    const Property* property = nullptr;
    const Method* method = nullptr;
    std::uint32_t bucket = 0;
    Kind kind = Kind::Object;
    Road road = Road::Function;
    bool boundTarget = false;
    // The last direct call made from the site whose admission lasts (SiteAdmission): its
    // method, argument count and the object tree's generation then, and what fitting its
    // results on the target comes down to (an admission other than Refused).
    const Method* admittedMethod = nullptr;
    std::uint32_t admittedCount = 0;
    Method::Accessor::DirectAdmission admittedFitting = Method::Accessor::DirectAdmission::Admitted;
    std::uint64_t admittedTree = 0;
    // A namespace path's answer `object` (with its entry in `calleeEntry`, which the actor's
    // permanent reference keeps while the stamp holds): the class manager's generation it was
    // found in, and for a path resolved from the frame's namespace, that namespace.
    std::uint64_t classGeneration = 0;
    namespace_t from;
    // A remembered property that keeps to its own variable (Property::PlainValue): the value
    // kept for the variable by its holder `plainHolder` (the holder itself, or the namespace
    // instance of a static property: a permanent reference, whose end the stamp follows), found
    // while the count of erased special values was `plainErasures`. Null for any other property.
    StrongVariant* plainSlot = nullptr;
    Handle::Id plainHolder;
    std::uint64_t plainErasures = 0;
    // A Property or Method answer that the holder's class gave (the holder had no child or
    // member of that name of its own): the class `shape`, under the class manager's generation
    // `shapeClasses` and the cache's generation `shapeNames`. Any other normal object of that
    // class without a child or member of the name of its own finds the same answer while both
    // generations stay, so the site takes it over for that object without a lookup (a list's
    // thousandth new item asks its class once). Null for any other answer.
    const Class* shape = nullptr;
    std::uint64_t shapeClasses = 0;
    std::uint64_t shapeNames = 0;
};

// A declared type as the actor resolved it: the runtime type, and for a type that names one
// class (not an array) that class, whose objects fit without a further look at the class tree.
struct DeclaredType {
    TypeInfo type;
    const Class* cls = nullptr;
    // Not void for one of the core value classes that the actor's own boxing makes (Number,
    // Fixed, Date, String, ByteArray): the kind of primitive its objects hold. A variable of
    // the type keeps a stored primitive as that value and makes the object only when it is
    // read as a whole value, so a variable used only in arithmetic makes none.
    Primitive::Type boxKind = Primitive::Type::Void;
    // A class derived from `cls` whose objects were found to fit as they are while the class
    // manager's generation was `derivedGeneration`: objects of it fit without a further look
    // at the class tree while the generation stays.
    mutable const Class* derived = nullptr;
    mutable std::uint64_t derivedGeneration = 0;
};
// A variable cell keeps its kind in the low bits of a declared type's address.
static_assert(alignof(DeclaredType) >= 8);

// One remembered resolution of a declared type, seen from `from` (for a relative class name;
// an absolute one means the same from everywhere) while the class manager's generation is
// `classGeneration`. Generation 0 remembers nothing. A frame's variables keep
// the resolution they were given for their activation: resolutions stay in place while their
// unit lives (NameCache::keepResolution), so a frame refers to one without counting.
struct TypeSite {
    std::uint64_t classGeneration = 0;
    namespace_t from;
    const DeclaredType* declared = nullptr;
    bool relative = false;
};

class NameCache {
public:
    // A change that can give names on many objects another answer: forgets every one.
    void namesChanged() noexcept {
        ++mGeneration;
        ++mChanges;
    }
    // A child or member `name` came to or left the object `holder`: forgets the answers to it
    // there, its own and the global function seen from it (and those sharing their buckets).
    void nameChanged(const Handle::Id& holder, const symbol_t& name) noexcept {
        ++mBuckets[bucketOf(holder.id(), name)];
        ++mBuckets[seenBucketOf(name)];
        ++mChanges;
    }
    // An object named `name` joined the chain of ancestors of some objects (or one of them took
    // the name): forgets the global functions of that name seen from anywhere.
    void nameJoinedChains(const symbol_t& name) noexcept {
        mWalkedParent = 0;
        ++mBuckets[seenBucketOf(name)];
        ++mChanges;
    }
    // An object took `parent` as its new latest parent: the names of that parent and of its
    // ancestors are new to the chains of the object and its descendants. The buckets of the
    // last parent's chain are kept: children linked one after another below the same parent
    // walk its chain once.
    void chainJoined(const IJEXObject& parent);

    // A site that remembers, from now, an answer of `kind` to `name` on `holder` itself; the
    // caller sets the answer.
    NameSite remember(const Handle::Id& holder, const symbol_t& name, NameSite::Kind kind) noexcept {
        return made(holder, bucketOf(holder.id(), name), kind);
    }
    // A site that remembers, from now, the global function `name` seen from `holder`; the
    // caller sets the answer (and the road of a method reference).
    NameSite rememberSeen(const Handle::Id& holder, const symbol_t& name) noexcept {
        return made(holder, seenBucketOf(name), NameSite::Kind::Object);
    }
    // The class answer that the site remembers (NameSite::shape), remembered from now for
    // another object of the class as a lookup on it would remember it; no lookup is counted.
    // A member answer keeps nothing else of its holder but the admission and the place of its
    // variable, which go with it.
    void takeOver(NameSite& site, const Handle::Id& holder, const symbol_t& name) noexcept {
        site.holder = holder.id();
        site.bucket = bucketOf(holder.id(), name);
        site.stamp = stampOf(site.bucket);
        site.admittedMethod = nullptr;
        site.plainSlot = nullptr;
        site.plainHolder = Handle::Id();
    }
    // Whether the site holds an answer for the object of that serial that no change has made
    // stale: one test of both words.
    bool holds(const NameSite& site, std::uint64_t holder) const noexcept {
        return ((site.stamp ^ stampOf(site.bucket)) | (site.holder ^ holder)) == 0;
    }
    // Counts the changes that forget every answer (namesChanged) alone.
    std::uint64_t generation() const noexcept { return mGeneration; }
    // Counts every change above: while it stays, every remembered answer that held still holds,
    // so an answer drawn from many sites can be kept under this one count.
    std::uint64_t changeCount() const noexcept { return mChanges; }
    // How many answers the actor's sites have taken so far: each is one lookup made in full.
    std::uint64_t rememberedCount() const noexcept { return mRemembered; }
    // How many name and type sites the cache holds, for live units and for ended ones not yet
    // forgotten.
    std::size_t heldSiteCount() const noexcept { return mHeldSites; }

    // The unit's sites on this actor (Executable::nameSiteCount of them), made on first use;
    // null when the unit has none. They stay in place while the unit lives.
    NameSite* sites(const std::shared_ptr<const Executable>& unit);
    // The unit's type sites on this actor (Executable::typeSiteCount of them), made on first
    // use; null when the unit has none. They stay in place while the unit lives.
    // Inline for the unit asked for last: each activation's first store into a typed variable asks.
    TypeSite* typeSites(const std::shared_ptr<const Executable>& unit) {
        if (mLast && mLastKey == unit.get() && !mLast->unit.owner_before(unit) && !unit.owner_before(mLast->unit))
            return mLast->types.empty() ? nullptr : mLast->types.data();
        return typeSitesOf(unit);
    }
    // A resolution of one of the unit's declared types, kept while the unit lives: an equal one
    // kept before, or this one. Frames that took a resolution go on with it after its site has
    // resolved the type anew; a unit's resolutions differ only as often as a class name it
    // declares takes another meaning.
    const DeclaredType* keepResolution(const std::shared_ptr<const Executable>& unit, DeclaredType&& resolved);

private:
    struct UnitSites {
        // Tells a unit apart from a later one at the same address.
        std::weak_ptr<const Executable> unit;
        std::vector<NameSite> sites;
        std::vector<TypeSite> types;
        // What the type sites point to (keepResolution); a deque keeps each in place.
        std::deque<DeclaredType> resolutions;
    };

    // The unit's entry, made (or renewed for a new unit at an ended one's address) on first use.
    UnitSites& entryOf(const std::shared_ptr<const Executable>& unit);
    TypeSite* typeSitesOf(const std::shared_ptr<const Executable>& unit);
    // One kind of the unit's sites (`count` of them, `part` of its entry); null for none.
    template <typename Site>
    Site* partOf(const std::shared_ptr<const Executable>& unit, std::size_t count, std::vector<Site> UnitSites::*part);
    void forgetEndedUnits();
    static std::size_t siteCountOf(const UnitSites& entry) noexcept { return entry.sites.size() + entry.types.size(); }

    NameSite made(const Handle::Id& holder, std::uint32_t bucket, NameSite::Kind kind) noexcept {
        ++mRemembered;
        NameSite site;
        site.holder = holder.id();
        site.bucket = bucket;
        site.stamp = stampOf(bucket);
        site.kind = kind;
        site.road = kind == NameSite::Kind::Property       ? NameSite::Road::Read
                    : kind == NameSite::Kind::Method       ? NameSite::Road::Member
                    : kind == NameSite::Kind::StaticMethod ? NameSite::Road::Static
                                                           : NameSite::Road::Function;
        return site;
    }

    // Buckets [0, kBuckets) by object and name, [kBuckets, 2 * kBuckets) by name alone.
    static constexpr std::uint32_t kBucketBits = 8;
    static constexpr std::uint32_t kBuckets = std::uint32_t(1) << kBucketBits;
    static std::uint32_t bucketOf(std::uint64_t holder, const symbol_t& name) noexcept {
        const std::uint64_t mixed = (holder ^ (std::uint64_t(name.hash()) << 17)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(mixed >> (64 - kBucketBits));
    }
    static std::uint32_t seenBucketOf(const symbol_t& name) noexcept {
        const std::uint64_t mixed = std::uint64_t(name.hash()) * 0x9E3779B97F4A7C15ull;
        return kBuckets + static_cast<std::uint32_t>(mixed >> (64 - kBucketBits));
    }
    // Both counts only grow, so their sum moves with each change and never comes back.
    std::uint64_t stampOf(std::uint32_t bucket) const noexcept { return mGeneration + mBuckets[bucket]; }

    std::unordered_map<const Executable*, UnitSites> mUnits;
    // The unit asked for last: a recursive function asks again at every call.
    const Executable* mLastKey = nullptr;
    UnitSites* mLast = nullptr;
    // Ended units are forgotten when a new unit comes and the units, or their sites, have
    // doubled since the last time: so a large unit made and dropped round after round (a
    // script run again) leaves at most one ended copy behind, and the cost of looking stays a
    // constant share of the entries made.
    static constexpr std::size_t kForgetUnitsAtLeast = 64;
    static constexpr std::size_t kForgetSitesAtLeast = 4096;
    std::size_t mForgetAt = kForgetUnitsAtLeast;
    std::size_t mForgetSitesAt = kForgetSitesAtLeast;
    std::size_t mHeldSites = 0;
    std::uint64_t mGeneration = 1;
    std::array<std::uint64_t, 2 * std::size_t(kBuckets)> mBuckets{};
    std::uint64_t mRemembered = 0;
    std::uint64_t mChanges = 0;
    // The serial of the parent whose chain was walked last (0: none), and the name buckets of
    // that chain. A chain only gains names when one of its objects takes another latest parent
    // (another chainJoined) or another name (nameJoinedChains), which both forget the walk; a
    // chain that lost an object keeps its name in the list, which only forgets more.
    std::uint64_t mWalkedParent = 0;
    std::vector<std::uint32_t> mWalkedBuckets;
};

} // namespace jex::vm
