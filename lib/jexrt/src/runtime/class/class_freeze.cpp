// Freezing: the class's constants, the inherited implementations of OverrideNoImpl members,
// and the resolved tables that every lookup reads (base entries, own members, mixin copies,
// sorted by depth).

#include <jexrt/runtime/class.h>

#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <algorithm>

namespace jex {

namespace {

const char16_t* const kPropertyKinds[Class::kVariants] = {u"メンバプロパティ", u"メンバプロパティ(配列プロトタイプ)",
                                                          u"メンバプロパティ(配列要素)"};
const char16_t* const kMethodKinds[Class::kVariants] = {u"メンバメソッド", u"メンバメソッド(配列プロトタイプ)",
                                                        u"メンバメソッド(配列要素)"};

bool overrideNoImpl(const PropertySpec& spec) {
    return flagged(spec.modifiers() & PropertyModifier::OverrideNoImpl);
}
bool overrideNoImpl(const MethodSpec& spec) {
    return flagged(spec.modifiers() & MethodModifier::OverrideNoImpl);
}

// Gives each OverrideNoImpl declaration of one table kind the deepest implementation of the
// base class, as a member of this class at this class's depth.
template <typename Member, typename Spec>
void inheritImplementations(const Class& cls, const char16_t* kind, const Class::Table<const Spec*>& specs,
                            Class::Table<std::unique_ptr<Member>>& own,
                            const Class::Resolved<Member>& baseResolved) {
    for (const auto& [name, spec] : specs) {
        if (!overrideNoImpl(*spec))
            continue;
        const auto fatal = [&, &name = name](const char* what) { // C++17 cannot capture a structured binding itself
            Log::f(LogType::ClsLib, [&](QTextStream& s) {
                s << "Object : " << QString::fromUtf16(kind) << " '" << cls.name().str() << '.' << name.str() << "' "
                  << what;
            });
        };
        if (own.count(name))
            fatal("must not be implemented");
        const auto base = baseResolved.find(name);
        if (base == baseResolved.end() || base->second.empty())
            fatal("cannot set OverrideNoImpl");
        own.emplace(name, Member::Make(cls, *spec, cls.depth(), *base->second.back()));
    }
}

template <typename Member>
void appendOwn(Class::Resolved<Member>& resolved, const Class::Table<std::unique_ptr<Member>>& own) {
    for (const auto& [name, member] : own)
        resolved[name].push_back(member.get());
}

// Copies of one mixin level's own members, kept alive by owners.
template <typename Member>
void appendMixin(const Class& cls, std::int64_t depth, Class::Resolved<Member>& resolved,
                 const Class::Table<std::unique_ptr<Member>>& mixinOwn, std::vector<std::unique_ptr<Member>>& owners) {
    for (const auto& [name, member] : mixinOwn) {
        owners.push_back(Member::Make(cls, depth, *member));
        resolved[name].push_back(owners.back().get());
    }
}

// Only mixin copies come out of order (they sit below the class's own level), so most lists
// are already sorted; checking first spares the buffer stable_sort allocates for each.
template <typename Member>
void sortByDepth(Class::Resolved<Member>& resolved) {
    const auto shallower = [](const Member* a, const Member* b) { return a->depth() < b->depth(); };
    for (auto& entry : resolved) {
        auto& list = entry.second;
        if (!std::is_sorted(list.begin(), list.end(), shallower))
            std::stable_sort(list.begin(), list.end(), shallower);
    }
}

} // namespace

void Class::resolveOverrideNoImpl() {
    const ResolvedTables& base = mSuper->mResolved;
    inheritImplementations(*this, u"スタティックプロパティ", mSpecTables.staticProperties, mOwn.staticProperties,
                           base.staticProperties);
    inheritImplementations(*this, u"スタティックメソッド", mSpecTables.staticMethods, mOwn.staticMethods,
                           base.staticMethods);
    for (std::size_t v = 0; v < kVariants; ++v)
        inheritImplementations(*this, kPropertyKinds[v], mSpecTables.memberProperties[v], mOwn.memberProperties[v],
                               base.memberProperties[v]);
    for (std::size_t v = 0; v < kVariants; ++v)
        inheritImplementations(*this, kMethodKinds[v], mSpecTables.memberMethods[v], mOwn.memberMethods[v],
                               base.memberMethods[v]);
}

void Class::resolveTables() {
    if (mSuper) {
        mResolved = ResolvedTables{mSuper->mResolved};
        mDefaultPropertyName = mSuper->mDefaultPropertyName;
        mDefaultSubType = mSuper->mDefaultSubType;
    }

    ResolvedTables& r = mResolved;
    appendOwn(r.constants, mOwn.constants);
    appendOwn(r.staticProperties, mOwn.staticProperties);
    appendOwn(r.staticMethods, mOwn.staticMethods);
    for (std::size_t v = 0; v < kVariants; ++v) {
        appendOwn(r.memberProperties[v], mOwn.memberProperties[v]);
        appendOwn(r.memberMethods[v], mOwn.memberMethods[v]);
    }
    for (const auto& [name, event] : mSpecTables.events)
        r.events[name] = event;

    // Mixin i of n sits at the level i + depth - n: the first right above the base.
    const std::int64_t n = static_cast<std::int64_t>(mMixins.size());
    for (std::int64_t i = 0; i < n; ++i) {
        const Class& mixin = *mMixins[static_cast<std::size_t>(i)];
        const std::int64_t level = i + mDepth - n;
        appendMixin(*this, level, r.constants, mixin.mOwn.constants, mMixinOwners.constants);
        appendMixin(*this, level, r.staticProperties, mixin.mOwn.staticProperties, mMixinOwners.properties);
        appendMixin(*this, level, r.staticMethods, mixin.mOwn.staticMethods, mMixinOwners.methods);
        for (std::size_t v = 0; v < kVariants; ++v) {
            appendMixin(*this, level, r.memberProperties[v], mixin.mOwn.memberProperties[v],
                        mMixinOwners.properties);
            appendMixin(*this, level, r.memberMethods[v], mixin.mOwn.memberMethods[v], mMixinOwners.methods);
        }
        if (!mixin.mDefaultPropertyName.empty())
            mDefaultPropertyName = mixin.mDefaultPropertyName;
        if (!mixin.mDefaultSubType.empty())
            mDefaultSubType = mixin.mDefaultSubType;
    }

    sortByDepth(r.constants);
    sortByDepth(r.staticProperties);
    sortByDepth(r.staticMethods);
    for (std::size_t v = 0; v < kVariants; ++v) {
        sortByDepth(r.memberProperties[v]);
        sortByDepth(r.memberMethods[v]);
    }
}

void Class::freeze() {
    JEX_ASSERT(!mFreezed);
    for (const auto& [name, spec] : mSpecTables.constants)
        mOwn.constants.emplace(name, Constant::Make(*this, *spec, mDepth));
    if (mSuper)
        resolveOverrideNoImpl();
    resolveTables();
    if (!mSpec->defaultPropertyName().empty())
        mDefaultPropertyName = mSpec->defaultPropertyName();
    if (!mSpec->defaultSubType().empty())
        mDefaultSubType = mSpec->defaultSubType();
    mFreezed = true;
}

} // namespace jex
