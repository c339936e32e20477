#pragma once

// The core library's value and container classes as the boxing factories and the type
// estimator meet them: value classes whose "<init>" stores the argument and whose default
// property "value" gives it back, and a script array over a list of elements.

#include "class_support.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace jex::test {

// An element list with "length", "[]" and "<freeze>" in the manner of the core Array.
class ArrayObject : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    std::vector<Variant> elements;
    bool frozen = false;

    static ArrayObject& of(IJEXObject* object) { return dynamic_cast<ArrayObject&>(*object); }
};

// Another booted actor beside a fixture's own, current on this thread while it lives.
class BootedActor {
public:
    explicit BootedActor(ContextOptions options = ContextOptions::None, ApiVersion version = ApiVersion(5))
        : mActor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console, options, ActorAddress(),
                 version),
          mScope(mActor.context().enter()) {
        mActor.context().setup();
    }
    ActorContext& context() { return mActor.context(); }

private:
    TestActor mActor;
    ActorContextScope mScope;
};

// The declarations of the core classes, kept for the whole test program.
class CoreClasses {
public:
    static const Class& valueClass(ActorContext& context, const char16_t* name) {
        std::unique_ptr<Class> cls = Class::make(context,
                                                 keep(SpecDraft(name)
                                                          .with(ClassFeature::NoNeedInitIfArgsIsEmpty)
                                                          .method(u"<init>")
                                                          .property(u"value")
                                                          .defaultProperty(u"value")),
                                                 testFactory(), {});
        cls->registerMemberMethod(
            sym(u"<init>"), ApiVersion(),
            [](IJEXObject* target, std::vector<Variant>&& args) {
                if (!args.empty())
                    static_cast<ProbeObject*>(target)->stored = std::move(args.front());
                return Variant();
            },
            NodeType::Normal);
        cls->registerMemberProperty(
            sym(u"value"), ApiVersion(), [](IJEXObject* target) { return static_cast<ProbeObject*>(target)->stored; },
            [](IJEXObject* target, Variant&& v) { static_cast<ProbeObject*>(target)->stored = std::move(v); },
            TypeInfo::Unspecified(), NodeType::Normal);
        return context.classManager().registerClass(std::move(cls), false);
    }

    static const Class& arrayClass(ActorContext& context) {
        std::unique_ptr<Class> cls = Class::make(
            context,
            keep(SpecDraft(u"JEX::Common::Core::Array")
                     .method(u"[]", MethodModifier::Operator, 1, 1)
                     .method(u"[]=", MethodModifier::Operator, 2, 2)
                     .method(u"<freeze>")
                     .property(u"length", TypeInfo::Integer(), PropertyModifier::Readable)),
            [](ActorContext& c, const Class& k, const symbol_t& subType) {
                return Reference::Local<IJEXObject>(Reference::Local<ArrayObject>::make(c, k, subType));
            },
            {});
        cls->registerMemberMethod(
            sym(u"[]"), ApiVersion(),
            [](IJEXObject* target, std::vector<Variant>&& args) {
                return ArrayObject::of(target).elements.at(static_cast<std::size_t>(args.front().getInteger()));
            },
            NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"[]="), ApiVersion(), [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"<freeze>"), ApiVersion(),
            [](IJEXObject* target, std::vector<Variant>&&) {
                ArrayObject::of(target).frozen = true;
                return Variant();
            },
            NodeType::Normal);
        cls->registerMemberProperty(
            sym(u"length"), ApiVersion(),
            [](IJEXObject* target) {
                return Variant(Primitive::Integer(static_cast<long long>(ArrayObject::of(target).elements.size())));
            },
            {}, TypeInfo::Unspecified(), NodeType::Normal);
        return context.classManager().registerClass(std::move(cls), false);
    }

    // The classes that the boxing factories make, in both generations.
    static void registerAll(ActorContext& context) {
        for (const char16_t* name :
             {u"JEX::Common::Core::Number", u"JEX::Common::Core::String", u"JEX::Common::Core::Date",
              u"JEX::Common::Core::Fixed", u"JEX::Common::Core::ByteArray", u"JEX::Common::Core::NativeString",
              u"JEX::Common::Core::Map", u"JEX::Common::Core::Record", u"JEX::Compatible::V51::System::Number",
              u"JEX::Compatible::V51::System::UString", u"JEX::Compatible::V51::System::String",
              u"JEX::Compatible::V51::System::Date", u"JEX::Compatible::V51::System::Fixed",
              u"JEX::Compatible::V51::System::ByteArray"})
            valueClass(context, name);
        arrayClass(context);
    }

    static std::string className(const Reference::Local<IJEXObject>& object) {
        return str(object->cls().name().str());
    }
    // What a value object holds, as "(number)'2.5'".
    static std::string held(const Reference::Local<IJEXObject>& object) {
        return str(static_cast<ProbeObject*>(object.get())->stored.toHRString());
    }

private:
    static const ClassSpec& keep(const SpecDraft& draft) {
        static std::deque<ClassSpec> specs;
        return specs.emplace_back(draft.build());
    }
};

} // namespace jex::test
