#include "simple_object_support.h"

namespace jex::test {

void TestObject::onUnlinking() {
    SimpleObject::onUnlinking();
    record("unlinking");
    if (throwOnUnlinking)
        throw exceptions::SYS::General_UnknownError(string_t(u"from onUnlinking"));
}

void TestHolder::removeArrayItem(std::uint64_t index) {
    journal().push_back("removeArrayItem:" + std::to_string(index));
    mElements.erase(mElements.begin() + std::ptrdiff_t(index));
}

Class::Factory SimpleObjectTest::testObjectFactory() {
    return [](ActorContext& context, const Class& cls, const symbol_t& subType) {
        return Reference::Local<IJEXObject>(Reference::Local<TestObject>::make(context, cls, subType));
    };
}

const Class& SimpleObjectTest::defineTest(SpecDraft draft) {
    if (draft.super.empty() && !flagged(draft.features & ClassFeature::Mixin))
        draft.base(u"__builtin::__Object");
    const ClassSpec& spec = keep(draft);
    std::unique_ptr<Class> cls;
    if (flagged(spec.features() & ClassFeature::Mixin)) {
        // The part needs its class, which exists only after makeMixin.
        auto made = std::make_shared<const Class*>(nullptr);
        cls = Class::makeMixin(
            context(), spec,
            [made](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
                return std::make_unique<TestMixin>(host, **made);
            },
            {});
        *made = cls.get();
    } else if (flagged(spec.features() & ClassFeature::Abstract)) {
        cls = Class::make(context(), spec, {}, {});
    } else {
        cls = Class::make(context(), spec, testObjectFactory(), {});
    }
    for (const auto& [name, method] : cls->specTables().memberMethods[0])
        cls->registerMemberMethod(
            name, ApiVersion::undefined, [](IJEXObject*, std::vector<Variant>&&) { return Variant(); },
            NodeType::Normal);
    for (const auto& [name, property] : cls->specTables().memberProperties[0])
        cls->registerMemberProperty(
            name, ApiVersion::undefined, [](IJEXObject* o) { return static_cast<TestObject*>(o)->stored; },
            [](IJEXObject* o, Variant&& v) { static_cast<TestObject*>(o)->stored = std::move(v); },
            TypeInfo::Unspecified(), NodeType::Normal);
    return manager().registerClass(std::move(cls), false);
}

} // namespace jex::test
