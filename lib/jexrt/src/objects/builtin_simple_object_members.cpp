// The generic script object: member lookup, special properties, hidden members and special
// values.

#include <jexrt/objects/builtin_simple_object.h>

#include "objects/recycled_nodes.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/api_info.h>
#include <jexrt/runtime/candidate_info.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/validator.h>

#include <jex/types/assert.h>

#include <type_traits>
#include <unordered_set>

namespace jex::objects::builtin {

namespace {

// The class's members join the per-object ones under the names that are still free; hidden
// names leave the result last, whoever provided them.
template <class Map, class Table>
void addFreeMembers(Map& result, Table&& members) {
    for (auto& [name, accessor] : members)
        result.emplace(name, std::move(accessor));
}

template <class Map>
void removeHidden(Map& result, const std::unordered_set<symbol_t>& hidden) {
    for (const symbol_t& name : hidden)
        result.erase(name);
}

// The declaration of a special property: every event raised with an argument of a name
// would otherwise make the same one again. One per exact spelling (a cached entry for another
// case of the name is replaced: enumeration shows the name as given) and writability, per
// thread, as actors run on their own threads. Objects keep theirs after it leaves the cache.
std::shared_ptr<const PropertySpec> specialPropertySpec(const symbol_t& name, bool writable) {
    constexpr std::size_t kLimit = 512;
    thread_local std::unordered_map<symbol_t, std::shared_ptr<const PropertySpec>> cache[2];
    auto& specs = cache[writable ? 1 : 0];
    auto it = specs.find(name);
    if (it != specs.end() && it->second->name().str() == name.str())
        return it->second;
    if (it == specs.end() && specs.size() >= kLimit)
        specs.clear();
    const PropertyModifier modifiers =
        writable ? PropertyModifier::Readable | PropertyModifier::Writable : PropertyModifier::Readable;
    auto made = std::make_shared<const PropertySpec>(ApiInfo(ApiVersion(1)), name, modifiers, TypeInfo::Unspecified(),
                                                     Validator(), std::vector<CandidateInfo>());
    specs.insert_or_assign(name, made);
    return made;
}

// The property of a special property of an object of `cls`. Its functions reach the value
// through the object they are called on, so a clone's copy of the property reads the clone's
// value. They hold the declaration's address alone (the entry keeps it alive), small enough to
// be stored without an allocation.
std::unique_ptr<Property> specialProperty(const Class& cls, const PropertySpec& spec, bool writable) {
    const PropertySpec* declared = &spec;
    Property::Getter getter = [declared](IJEXObject* target) {
        return static_cast<SimpleObject*>(target)->getSpecialValue(declared->name(), Variant());
    };
    Property::Setter setter;
    if (writable)
        setter = [declared](IJEXObject* target, Variant&& value) {
            static_cast<SimpleObject*>(target)->setSpecialValue(declared->name(), std::move(value));
        };
    return Property::Make(cls, spec, cls.depth(), std::move(getter), std::move(setter));
}

} // namespace

Property::Accessor SimpleObject::property(const symbol_t& name, std::int64_t depth) {
    if (const Property* owned = ownedProperty(name); owned && (depth == -1 || owned->depth() < depth))
        return Property::Accessor::fromMember(this, owned);
    if (mSpecialInfo) {
        const auto it = mSpecialInfo->props.find(name);
        if (it != mSpecialInfo->props.end()) {
            const Property* own = it->second.property.get();
            if (!own)
                return Property::Accessor();
            if (depth == -1 || own->depth() < depth)
                return Property::Accessor::fromMember(this, own);
        }
    }
    return cls().findMemberProperty(this, name, depth);
}

bool SimpleObject::ownMethod(const symbol_t& name, std::int64_t depth, Method::Accessor& found) {
    if (!mSpecialInfo)
        return false;
    const auto it = mSpecialInfo->methods.find(name);
    if (it == mSpecialInfo->methods.end())
        return false;
    const Method* own = it->second.get();
    if (!own) {
        found = Method::Accessor();
        return true;
    }
    if (depth != -1 && own->depth() >= depth)
        return false;
    found = Method::Accessor::fromMember(this, own);
    return true;
}

Method::Accessor SimpleObject::method(const symbol_t& name, std::int64_t depth) {
    Method::Accessor own;
    if (ownMethod(name, depth, own))
        return own;
    return cls().findMemberMethod(this, name, depth);
}

Method::Accessor SimpleObject::deepestMethod(const symbol_t& name) {
    Method::Accessor own;
    if (mSpecialInfo && ownMethod(name, -1, own))
        return own;
    const Method* member = cls().deepestMemberMethod(nodeType(), name);
    return member ? Method::Accessor::fromMember(this, member) : Method::Accessor();
}

bool SimpleObject::ownsName(const symbol_t& name) const {
    if (findChildEntry(name) >= 0 || ownedProperty(name))
        return true;
    return mSpecialInfo && (mSpecialInfo->props.count(name) != 0 || mSpecialInfo->methods.count(name) != 0);
}

SimpleObject::PropertyMap SimpleObject::enumVisibleProperties() {
    PropertyMap result;
    std::unordered_set<symbol_t> hidden;
    if (mSpecialInfo) {
        for (const auto& [name, entry] : mSpecialInfo->props) {
            if (entry.property)
                result.emplace(name, Property::Accessor::fromMember(this, entry.property.get()));
            else
                hidden.insert(name);
        }
    }
    addFreeMembers(result, cls().enumMemberProperties(this));
    addFreeMembers(result, cls().enumStaticProperties(false));
    removeHidden(result, hidden);
    addOwnedProperties(result);
    return result;
}

SimpleObject::MethodMap SimpleObject::enumVisibleMethods() {
    MethodMap result;
    std::unordered_set<symbol_t> hidden;
    if (mSpecialInfo) {
        for (const auto& [name, own] : mSpecialInfo->methods) {
            if (own)
                result.emplace(name, Method::Accessor::fromMember(this, own.get()));
            else
                hidden.insert(name);
        }
    }
    addFreeMembers(result, cls().enumMemberMethods(this));
    addFreeMembers(result, cls().enumStaticMethods(false));
    removeHidden(result, hidden);
    return result;
}

void SimpleObject::addSpecialProperty(const symbol_t& propName, SpecialPropertyType type, Variant&& initialValue,
                                      bool writable) {
    std::shared_ptr<const PropertySpec> spec = specialPropertySpec(propName, writable);
    specialInfo();
    JEX_ASSERT(mSpecialInfo->props.find(propName) == mSpecialInfo->props.end());
    // A kept entry of an object gone whose property was made from the same declaration for a
    // class at this address and depth is the one made below: the property holds no more.
    using Props = decltype(mSpecialInfo->props);
    const Class* owner = &cls();
    const std::int64_t depth = cls().depth();
    Props::node_type kept = RecycledNodes<Props>::take([&spec, owner, depth](const Props::node_type& node) {
        const Property* property = node.mapped().property.get();
        return property != nullptr && node.mapped().spec == spec && &property->cls() == owner &&
               property->depth() == depth;
    });
    if (kept) {
        kept.key() = propName;
        kept.mapped().type = type;
        mSpecialInfo->props.insert(std::move(kept));
    } else {
        mSpecialInfo->props.emplace(propName, SpecialProperty{spec, specialProperty(*owner, *spec, writable), type});
    }
    setSpecialValue(propName, std::move(initialValue));
    // A per-object member hides the class's member of the same name, on this object alone.
    context().nameCache().nameChanged(handleId(), propName);
}

bool SimpleObject::hasSpecialProperty(const symbol_t& name) const {
    return mSpecialInfo && mSpecialInfo->props.count(name) != 0;
}

void SimpleObject::removeSpecialProperty(const symbol_t& name) {
    if (mSpecialInfo && mSpecialInfo->props.erase(name) != 0)
        context().nameCache().nameChanged(handleId(), name);
}

SimpleObject::PropertyMap SimpleObject::getSpecialProperties(SpecialPropertyType type) {
    PropertyMap result;
    if (mSpecialInfo)
        for (const auto& [name, entry] : mSpecialInfo->props)
            if (entry.property && entry.type == type)
                result.emplace(name, Property::Accessor::fromMember(this, entry.property.get()));
    return result;
}

SimpleObject::PropertyMap SimpleObject::getAllSpecialProperties() {
    PropertyMap result;
    if (mSpecialInfo)
        for (const auto& [name, entry] : mSpecialInfo->props)
            if (entry.property)
                result.emplace(name, Property::Accessor::fromMember(this, entry.property.get()));
    addOwnedProperties(result);
    return result;
}

const Property* SimpleObject::ownedProperty(const symbol_t&) const {
    return nullptr;
}

void SimpleObject::addOwnedProperties(PropertyMap&) {}

void SimpleObject::hideProperty(const symbol_t& name) {
    specialInfo().props.insert_or_assign(name, SpecialProperty{nullptr, nullptr, SpecialPropertyType::Hidden});
    context().nameCache().nameChanged(handleId(), name);
}

void SimpleObject::hideMethod(const symbol_t& name) {
    specialInfo().methods.insert_or_assign(name, nullptr);
    context().nameCache().nameChanged(handleId(), name);
}

Variant SimpleObject::getSpecialValue(const symbol_t& name, Variant&& defaultValue) const {
    if (mSpecialInfo) {
        const auto it = mSpecialInfo->values.find(name);
        if (it != mSpecialInfo->values.end())
            return it->second.to_variant();
    }
    return std::move(defaultValue);
}

void SimpleObject::setSpecialValue(const symbol_t& name, Variant&& value) {
    StrongVariant stored = makeStrong(std::move(value));
    auto& values = specialInfo().values;
    using Values = std::remove_reference_t<decltype(values)>;
    Values::node_type kept = RecycledNodes<Values>::take([](const Values::node_type&) { return true; });
    if (!kept) {
        values.insert_or_assign(name, std::move(stored));
        return;
    }
    kept.key() = name;
    kept.mapped() = std::move(stored);
    auto placed = values.insert(std::move(kept));
    if (!placed.inserted) {
        placed.position->second = std::move(placed.node.mapped());
        RecycledNodes<Values>::keep(std::move(placed.node));
    }
}

StrongVariant* SimpleObject::specialValueSlot(const symbol_t& name) {
    auto& values = specialInfo().values;
    auto it = values.find(name);
    if (it == values.end())
        it = values.emplace(name, makeStrong(Variant())).first;
    return &it->second;
}

std::atomic<std::uint64_t> SimpleObject::sValueErasures{0};

void SimpleObject::deleteSpecialValue(const symbol_t& name) {
    if (mSpecialInfo && mSpecialInfo->values.erase(name) != 0)
        sValueErasures.fetch_add(1, std::memory_order_relaxed);
}

bool SimpleObject::hasSpecialValue(const symbol_t& name) const {
    return mSpecialInfo && mSpecialInfo->values.count(name) != 0;
}

Handle::Id SimpleObject::getSpecialValueReferenceTarget(const symbol_t& name) const {
    if (mSpecialInfo) {
        const auto it = mSpecialInfo->values.find(name);
        if (it != mSpecialInfo->values.end() && it->second.isReference())
            return it->second.getReference().handleId();
    }
    return Handle::Id();
}

symbol_t SimpleObject::makeSpecialKeyForPropertyValue(const qname_t& className, const symbol_t& memberName,
                                                      const symbol_t& propertyName) {
    string_t key(u"__property:var:");
    key += className.str();
    key += u".";
    key += memberName.str();
    key += u".";
    key += propertyName.str();
    // Interned: these keys all hash alike (the hash reads the first 16 units only), and one
    // record for the text lets the key that a getter or setter binds with match the stored one
    // by its address, without comparing the texts.
    return symbol_t::intern(symbol_t(std::move(key)));
}

} // namespace jex::objects::builtin
