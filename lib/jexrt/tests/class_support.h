#pragma once

// Small classes and objects for the class-model tests: declarations built in a few lines, an
// object type that answers member lookups through its class, and a booted actor context
// whose class manager registers them.

#include "context_support.h"
#include "support/fatal_log.h"
#include "tree_object_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jex/types/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/variant.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {

inline const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// For death statements: fatal lines of class-library defects (ClsLib) and broken invariants
// (Assertion) reach stderr.
inline void routeClassFatalsToStderr() {
    routeFatalLogToStderr();
    if (Log::getLogLevel(LogType::ClsLib) > LogLevel::Fatal)
        Log::setLogLevel(LogType::ClsLib, LogLevel::Fatal);
}

inline qname_t qn(const char16_t* text) {
    return qname_t::fromString(string_t(text));
}
inline symbol_t sym(const char16_t* text) {
    return symbol_t(string_t(text));
}
inline std::string str(const string_t& text) {
    return text.q_str().toStdString();
}

// The declaration of one class, filled field by field before build().
struct SpecDraft {
    explicit SpecDraft(const char16_t* name_) : name(qn(name_)) {}

    SpecDraft& base(const char16_t* cls) {
        super = qn(cls);
        return *this;
    }
    SpecDraft& mixin(const char16_t* cls) {
        mixins.push_back(qn(cls));
        return *this;
    }
    SpecDraft& with(ClassFeature feature) {
        features = features | feature;
        return *this;
    }
    // A member method taking min to max arguments and returning anything.
    SpecDraft& method(const char16_t* name_, MethodModifier mod = MethodModifier::None, int minArg = 0,
                      int maxArg = -1, const TypeInfo& returnType = TypeInfo::Any(), ApiInfo api = ApiInfo(1)) {
        memberMethods.emplace_back(api, sym(name_), mod, returnType, minArg, maxArg, MethodSpec::ParamCandidates());
        return *this;
    }
    SpecDraft& staticMethod(const char16_t* name_, MethodModifier mod = MethodModifier::None) {
        staticMethods.emplace_back(ApiInfo(1), sym(name_), mod, TypeInfo::Any(), 0, -1,
                                   MethodSpec::ParamCandidates());
        return *this;
    }
    SpecDraft& property(const char16_t* name_, const TypeInfo& type = TypeInfo::Any(),
                        PropertyModifier mod = PropertyModifier::Readable | PropertyModifier::Writable,
                        Validator validator = Validator(), ApiInfo api = ApiInfo(1)) {
        memberProperties.emplace_back(api, sym(name_), mod, type, validator, std::vector<CandidateInfo>());
        return *this;
    }
    SpecDraft& staticProperty(const char16_t* name_,
                              PropertyModifier mod = PropertyModifier::Readable | PropertyModifier::Writable) {
        staticProperties.emplace_back(ApiInfo(1), sym(name_), mod, TypeInfo::Any(), Validator(),
                                      std::vector<CandidateInfo>());
        return *this;
    }
    // An enum of integer constants named name, with values 0, 1, ... unless given.
    SpecDraft& enumeration(const char16_t* name_, std::vector<std::pair<const char16_t*, long long>> constants) {
        std::vector<ConstantSpec> list;
        for (const auto& [constant, value] : constants)
            list.emplace_back(ApiInfo(1), sym(constant), Primitive::Integer(value));
        enums.emplace_back(ApiInfo(1), sym(name_), EnumType::Enum, std::move(list));
        return *this;
    }
    SpecDraft& children(ConnectionRule::ChildrenRuleSet set) {
        childrenRules.push_back(std::move(set));
        return *this;
    }
    SpecDraft& parents(ConnectionRule::ParentRuleSet set) {
        parentRules.push_back(std::move(set));
        return *this;
    }
    SpecDraft& defaultProperty(const char16_t* name_) {
        defaultPropertyName = sym(name_);
        return *this;
    }

    ClassSpec build() const {
        return ClassSpec(ApiInfo(1), name, super, mixins, features, parentRules, childrenRules, enums,
                         staticProperties, staticMethods, memberProperties, memberMethods, events,
                         defaultPropertyName, {});
    }

    qname_t name;
    qname_t super;
    std::vector<qname_t> mixins;
    ClassFeature features = ClassFeature::None;
    std::vector<ConnectionRule::ParentRuleSet> parentRules;
    std::vector<ConnectionRule::ChildrenRuleSet> childrenRules;
    std::vector<EnumSpec> enums;
    std::vector<PropertySpec> staticProperties;
    std::vector<MethodSpec> staticMethods;
    std::vector<PropertySpec> memberProperties;
    std::vector<MethodSpec> memberMethods;
    std::vector<EventSpec> events;
    symbol_t defaultPropertyName;
};

// An object that finds its members through its class, standing in a test tree; its node
// kind may be set directly.
class ProbeObject : public TreeObject {
public:
    ProbeObject(ActorContext& context, const Class& cls, const symbol_t& subType)
        : TreeObject(context, &cls, subType) {}

    // Counts its dumps; a test may act in the middle of one.
    void coreDump(Dump&) const override {
        ++dumped;
        if (onDump)
            onDump();
    }
    string_t toHRString() override { return string_t(u"(test)'") + name().str() + string_t(u"'"); }

    // Whatever a test's member functions record.
    std::vector<std::string> calls;
    Variant stored;
    mutable int dumped = 0;
    std::function<void()> onDump;
};

inline Class::Factory testFactory() {
    return [](ActorContext& context, const Class& cls, const symbol_t& subType) {
        return Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context, cls, subType));
    };
}

inline ProbeObject& as(const Reference::Local<IJEXObject>& object) {
    return *static_cast<ProbeObject*>(object.get());
}

// A booted actor whose class manager takes the test's classes; declarations live as long
// as the fixture.
class ClassModelTest : public ::testing::Test {
protected:
    // The actor runs API version 5.
    explicit ClassModelTest(ContextOptions options = ContextOptions::None)
        : mActor(options), mScope(mActor.context().enter()) {
        // Boot-up registers the builtin classes (the class of class objects first).
        mActor.context().setup();
    }

    ActorContext& context() { return mActor.context(); }
    ClassManager& manager() { return context().classManager(); }

    const ClassSpec& keep(const SpecDraft& draft) { return mSpecs.emplace_back(draft.build()); }

    // Makes the class (a mixin when the draft says so); registration is left to the caller.
    std::unique_ptr<Class> make(const SpecDraft& draft) {
        const ClassSpec& spec = keep(draft);
        if (flagged(spec.features() & ClassFeature::Mixin))
            return Class::makeMixin(context(), spec, [](IJEXObject&) { return nullptr; }, {});
        if (flagged(spec.features() & ClassFeature::Abstract))
            return Class::make(context(), spec, {}, {});
        return Class::make(context(), spec, testFactory(), {});
    }

    // Every declared member bound to a function that records "<class>.<member>" on the
    // object (methods return the class's simple name unless declared void; properties store
// their value).
    static void bindAll(Class& cls) {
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

    // Makes, binds and registers the class.
    const Class& define(const SpecDraft& draft) {
        std::unique_ptr<Class> cls = make(draft);
        bindAll(*cls);
        return manager().registerClass(std::move(cls), false);
    }

    Reference::Local<IJEXObject> object(const Class& cls) {
        return Reference::Local<IJEXObject>(Reference::Local<ProbeObject>::make(context(), cls, symbol_t()));
    }

private:
    // With a shell: mutating instructions repaint after they ran.
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;
};

} // namespace jex::test
