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

#include <any>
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
                      int maxArg = -1, const TypeInfo& returnType = TypeInfo::Any(), ApiInfo api = ApiInfo(1));
    SpecDraft& staticMethod(const char16_t* name_, MethodModifier mod = MethodModifier::None);
    SpecDraft& property(const char16_t* name_, const TypeInfo& type = TypeInfo::Any(),
                        PropertyModifier mod = PropertyModifier::Readable | PropertyModifier::Writable,
                        Validator validator = Validator(), ApiInfo api = ApiInfo(1));
    SpecDraft& staticProperty(const char16_t* name_,
                              PropertyModifier mod = PropertyModifier::Readable | PropertyModifier::Writable);
    // An enum of integer constants named name, with values 0, 1, ... unless given.
    SpecDraft& enumeration(const char16_t* name_, std::vector<std::pair<const char16_t*, long long>> constants);
    SpecDraft& children(ConnectionRule::ChildrenRuleSet set);
    SpecDraft& parents(ConnectionRule::ParentRuleSet set);
    SpecDraft& defaultProperty(const char16_t* name_) {
        defaultPropertyName = sym(name_);
        return *this;
    }
    // One design-time metadata entry ("ide.move.allow", ...).
    SpecDraft& meta(const char16_t* key, std::any value) {
        metadata[qn(key)] = std::move(value);
        return *this;
    }

    ClassSpec build() const;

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
    SpecMetadataImpl::Metadata metadata;
    ApiInfo api = ApiInfo(1);
};

// An object that finds its members through its class, standing in a test tree; its node
// kind may be set directly.
class ProbeObject : public TreeObject {
public:
    ProbeObject(ActorContext& context, const Class& cls, const symbol_t& subType)
        : TreeObject(context, &cls, subType) {}

    // Counts its dumps; a test may act in the middle of one. (Defined in the support library,
    // which therefore holds the class's virtual table.)
    void coreDump(Dump&) const override;
    string_t toHRString() override;

    // Whatever a test's member functions record.
    std::vector<std::string> calls;
    Variant stored;
    mutable int dumped = 0;
    std::function<void()> onDump;
};

Class::Factory testFactory();

// One reported value: texts quoted, objects as "<class name>", everything else as its text.
std::string shownValue(const Variant& value);

inline ProbeObject& as(const Reference::Local<IJEXObject>& object) {
    return *static_cast<ProbeObject*>(object.get());
}

// A booted actor whose class manager takes the test's classes; declarations live as long
// as the fixture.
class ClassModelTest : public ::testing::Test {
protected:
    // The actor runs API version 5.
    explicit ClassModelTest(ContextOptions options = ContextOptions::None);

    ActorContext& context() { return mActor.context(); }
    ClassManager& manager() { return context().classManager(); }

    const ClassSpec& keep(const SpecDraft& draft) { return mSpecs.emplace_back(draft.build()); }

    // Makes the class (a mixin when the draft says so); registration is left to the caller.
    std::unique_ptr<Class> make(const SpecDraft& draft);

    // Every declared member bound to a function that records "<class>.<member>" on the
    // object (methods return the class's simple name unless declared void; properties store
    // their value).
    static void bindAll(Class& cls);

    // Makes, binds and registers the class.
    const Class& define(const SpecDraft& draft);

    Reference::Local<IJEXObject> object(const Class& cls);

private:
    // Before the actor: its classes read their declarations up to its final collection.
    std::deque<ClassSpec> mSpecs;
    // With a shell: mutating instructions repaint after they ran.
    ShellActor mActor;
    ActorContextScope mScope;
};

} // namespace jex::test
