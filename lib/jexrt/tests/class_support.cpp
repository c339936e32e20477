#include "class_support.h"

namespace jex::test {

SpecDraft& SpecDraft::method(const char16_t* name_, MethodModifier mod, int minArg, int maxArg,
                             const TypeInfo& returnType, ApiInfo api) {
    memberMethods.emplace_back(api, sym(name_), mod, returnType, minArg, maxArg, MethodSpec::ParamCandidates());
    return *this;
}

SpecDraft& SpecDraft::staticMethod(const char16_t* name_, MethodModifier mod) {
    staticMethods.emplace_back(ApiInfo(1), sym(name_), mod, TypeInfo::Any(), 0, -1, MethodSpec::ParamCandidates());
    return *this;
}

SpecDraft& SpecDraft::property(const char16_t* name_, const TypeInfo& type, PropertyModifier mod, Validator validator,
                               ApiInfo api) {
    memberProperties.emplace_back(api, sym(name_), mod, type, validator, std::vector<CandidateInfo>());
    return *this;
}

SpecDraft& SpecDraft::staticProperty(const char16_t* name_, PropertyModifier mod) {
    staticProperties.emplace_back(ApiInfo(1), sym(name_), mod, TypeInfo::Any(), Validator(),
                                  std::vector<CandidateInfo>());
    return *this;
}

SpecDraft& SpecDraft::enumeration(const char16_t* name_, std::vector<std::pair<const char16_t*, long long>> constants) {
    std::vector<ConstantSpec> list;
    for (const auto& [constant, value] : constants)
        list.emplace_back(ApiInfo(1), sym(constant), Primitive::Integer(value));
    enums.emplace_back(ApiInfo(1), sym(name_), EnumType::Enum, std::move(list));
    return *this;
}

SpecDraft& SpecDraft::children(ConnectionRule::ChildrenRuleSet set) {
    childrenRules.push_back(std::move(set));
    return *this;
}

SpecDraft& SpecDraft::parents(ConnectionRule::ParentRuleSet set) {
    parentRules.push_back(std::move(set));
    return *this;
}

ClassSpec SpecDraft::build() const {
    return ClassSpec(ApiInfo(1), name, super, mixins, features, parentRules, childrenRules, enums, staticProperties,
                     staticMethods, memberProperties, memberMethods, events, defaultPropertyName, metadata);
}

void ProbeObject::coreDump(Dump&) const {
    ++dumped;
    if (onDump)
        onDump();
}

string_t ProbeObject::toHRString() {
    return string_t(u"(test)'") + name().str() + string_t(u"'");
}

Class::Factory testFactory() {
    return [](ActorContext& context, const Class& cls, const symbol_t& subType) {
        return Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context, cls, subType));
    };
}

ClassModelTest::ClassModelTest(ContextOptions options) : mActor(options), mScope(mActor.context().enter()) {
    // Boot-up registers the builtin classes (the class of class objects first).
    mActor.context().setup();
}

std::unique_ptr<Class> ClassModelTest::make(const SpecDraft& draft) {
    const ClassSpec& spec = keep(draft);
    if (flagged(spec.features() & ClassFeature::Mixin))
        return Class::makeMixin(context(), spec, [](IJEXObject&) { return nullptr; }, {});
    if (flagged(spec.features() & ClassFeature::Abstract))
        return Class::make(context(), spec, {}, {});
    return Class::make(context(), spec, testFactory(), {});
}

void ClassModelTest::bindAll(Class& cls) {
    const std::string tag = str(cls.simpleName().str());
    for (std::size_t v = 0; v < Class::kVariants; ++v) {
        const NodeType node = v == 1 ? NodeType::ArrayPrototype : v == 2 ? NodeType::ArrayElement
                                                                         : NodeType::Normal;
        for (const auto& [name, spec] : cls.specTables().memberMethods[v]) {
            if (flagged(spec->modifiers() & MethodModifier::OverrideNoImpl))
                continue;
            const std::string call = tag + "." + str(name.str());
            const bool isVoid = spec->returnType().isVoid();
            cls.registerMemberMethod(name, ApiVersion::undefined,
                                     [call, tag, isVoid](IJEXObject* target, std::vector<Variant>&&) {
                                         static_cast<ProbeObject*>(target)->calls.push_back(call);
                                         if (isVoid)
                                             return Variant();
                                         return Variant(Primitive::String(string_t(QString::fromStdString(tag))));
                                     },
                                     node);
        }
        for (const auto& [name, spec] : cls.specTables().memberProperties[v]) {
            if (flagged(spec->modifiers() & PropertyModifier::OverrideNoImpl))
                continue;
            Property::Getter getter;
            Property::Setter setter;
            if (spec->isReadable())
                getter = [](IJEXObject* target) { return static_cast<ProbeObject*>(target)->stored; };
            if (spec->isWritable())
                setter = [](IJEXObject* target, Variant&& value) {
                    static_cast<ProbeObject*>(target)->stored = std::move(value);
                };
            cls.registerMemberProperty(name, ApiVersion::undefined, getter, setter, TypeInfo::Unspecified(),
                                       node);
        }
    }
    for (const auto& [name, spec] : cls.specTables().staticMethods) {
        const std::string result = tag + "." + str(name.str());
        cls.registerStaticMethod(name, ApiVersion::undefined, [result](ActorContext&, std::vector<Variant>&&) {
            return Variant(Primitive::String(string_t(QString::fromStdString(result))));
        });
    }
    for (const auto& [name, spec] : cls.specTables().staticProperties)
        cls.registerStaticProperty(
            name, ApiVersion::undefined, [](ActorContext&) { return Variant(Primitive::Integer(7)); },
            spec->isWritable() ? Class::StaticSetter([](ActorContext&, Variant&&) {}) : Class::StaticSetter());
}

const Class& ClassModelTest::define(const SpecDraft& draft) {
    std::unique_ptr<Class> cls = make(draft);
    bindAll(*cls);
    return manager().registerClass(std::move(cls), false);
}

Reference::Local<IJEXObject> ClassModelTest::object(const Class& cls) {
    return Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context(), cls, symbol_t()));
}

std::string shownValue(const Variant& value) {
    if (value.isReference()) {
        IJEXObject* object = value.object();
        return object ? "<" + str(object->cls().name().str()) + ">" : "null";
    }
    const Primitive& p = value.getPrimitive();
    if (p.isVoid())
        return "null";
    if (p.isString())
        return "\"" + str(p.toString()) + "\"";
    return str(p.toString());
}

} // namespace jex::test
