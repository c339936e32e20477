// Namespace preparation: the namespaces, constants and classes that a compiled unit declares
// become the actor's own when execution reaches their namespace block. Script classes are
// ordinary runtime classes whose members run their compiled sections in frames of their own.

#include <jexrt/runtime/engine.h>

#include "services/plain_accessor.h"
#include "services/script_method_call.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_mixin_object.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/stack_frame.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QDomElement>
#include <QTextStream>

#include <any>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace jex {

namespace {

namespace jex5 = compiler::jex5;
using script_member::Caption;
using script_member::localOf;
using Bytecode = jex5::Bytecode;
using ObjectRef = Reference::Local<IJEXObject>;

constexpr ApiVersion kApiVersion = 1;
// Modifier bit of every member a script declares.
constexpr std::uint32_t kScriptDeclared = 0x10000;

const qname_t& literalName(const char16_t* text, std::size_t length) {
    return qname_t::fromStringLiteral(text, length);
}
#define JEX_PREP_NAME(text) literalName(u"" text, sizeof(u"" text) / sizeof(char16_t) - 1)

struct NodeKind {
    NodeType nodeType;
    std::uint32_t modifiers;
};

NodeKind nodeKindOf(Bytecode::NodeType kind) {
    switch (static_cast<std::int32_t>(kind)) {
    case 1:
        return {NodeType::ArrayPrototype, kScriptDeclared | 0x100};
    case 2:
        return {NodeType::ArrayElement, kScriptDeclared | 0x200};
    default:
        return {NodeType::Normal, kScriptDeclared};
    }
}

// "value" names the bit, "remove" tells whether it is cleared.
struct AnnotationSwitch {
    symbol_t value;
    bool remove;
};
AnnotationSwitch switchOf(const jex5::Annotation& annotation) {
    static const symbol_t kValue(string_t(u"value"));
    static const symbol_t kRemove(string_t(u"remove"));
    return {symbol_t(annotation.param(kValue).toString()), annotation.param(kRemove).toBoolean()};
}

template <typename Bits>
Bits applySwitch(Bits bits, Bits bit, bool remove) {
    return remove ? bits & ~bit : bits | bit;
}

bool isAnnotation(const jex5::Annotation& annotation, const char16_t* name) {
    return annotation.name().str() == name;
}

PropertyModifier propertyModifiers(std::uint32_t initial, const SpecBase::Annotations& annotations) {
    static const symbol_t kDisablePropagation(string_t(u"DisablePropagation"));
    auto modifiers = static_cast<PropertyModifier>(initial);
    for (const jex5::Annotation& annotation : annotations) {
        if (!isAnnotation(annotation, u"@modifier"))
            continue;
        const AnnotationSwitch s = switchOf(annotation);
        if (s.value != kDisablePropagation)
            throw exceptions::SYS::PropertyDefinition_InvalidModifierAnnotaion(s.value);
        modifiers = applySwitch(modifiers, PropertyModifier::DisablePropagation, s.remove);
    }
    return modifiers;
}

MethodModifier methodModifiers(std::uint32_t initial, const SpecBase::Annotations& annotations) {
    static const symbol_t kConstant(string_t(u"Constant"));
    static const symbol_t kC(string_t(u"C"));
    static const symbol_t kDisablePropagation(string_t(u"DisablePropagation"));
    auto modifiers = static_cast<MethodModifier>(initial);
    for (const jex5::Annotation& annotation : annotations) {
        if (!isAnnotation(annotation, u"@modifier"))
            continue;
        const AnnotationSwitch s = switchOf(annotation);
        if (s.value == kConstant || s.value == kC)
            modifiers = applySwitch(modifiers, MethodModifier::Constant, s.remove);
        else if (s.value == kDisablePropagation)
            modifiers = applySwitch(modifiers, MethodModifier::DisablePropagation, s.remove);
        else
            throw exceptions::SYS::MethodDefinition_InvalidModifierAnnotaion(s.value);
    }
    return modifiers;
}

bool isOperatorName(const symbol_t& name) {
    static const symbol_t kNames[] = {symbol_t(string_t(u"[]")), symbol_t(string_t(u"[]=")),
                                      symbol_t(string_t(u"<<")), symbol_t(string_t(u">>"))};
    for (const symbol_t& op : kNames)
        if (name == op)
            return true;
    return false;
}

ClassFeature classFeatures(const Class* base, bool isMixin, const SpecBase::Annotations& annotations) {
    static const symbol_t kBackgroundLayer(string_t(u"BackgroundLayer"));
    static const symbol_t kAbstract(string_t(u"Abstract"));
    static const symbol_t kIndirect(string_t(u"Indirect"));
    ClassFeature features = base ? base->spec().features() : ClassFeature::None;
    features = (features & ~(ClassFeature::NotifyDefaultOnInvoke | ClassFeature::EmbeddedValue |
                             ClassFeature::AccessorClass | ClassFeature::NoNeedInitIfArgsIsEmpty)) |
               ClassFeature::ScriptDefined;
    if (isMixin)
        features = (features & ~(ClassFeature::Abstract | ClassFeature::Indirect)) | ClassFeature::Mixin;
    for (const jex5::Annotation& annotation : annotations) {
        if (!isAnnotation(annotation, u"@feature"))
            continue;
        const AnnotationSwitch s = switchOf(annotation);
        ClassFeature bit;
        if (s.value == kBackgroundLayer)
            bit = ClassFeature::BackgroundLayer;
        else if (s.value == kAbstract)
            bit = ClassFeature::Abstract;
        else if (s.value == kIndirect)
            bit = ClassFeature::Indirect;
        else
            throw exceptions::SYS::ClassDefinition_InvalidFeatureAnnotaion(s.value);
        if (!s.remove && bit != ClassFeature::BackgroundLayer)
            features = features & ~ClassFeature::KindMask;
        features = applySwitch(features, bit, s.remove);
    }
    return features;
}

// A primitive parameter as the metadata keeps it; false for void (the key goes).
bool metaValue(const Primitive& value, std::any& out) {
    switch (value.type()) {
    case Primitive::Type::Void:
        return false;
    case Primitive::Type::Null:
        out = nullptr;
        break;
    case Primitive::Type::Boolean:
        out = value.getBoolean();
        break;
    case Primitive::Type::Integer:
        out = value.getInteger();
        break;
    case Primitive::Type::Number:
        out = value.getNumber();
        break;
    case Primitive::Type::Fixed:
        out = value.getFixed();
        break;
    case Primitive::Type::Date:
        out = value.getDate();
        break;
    case Primitive::Type::String:
        out = value.getString();
        break;
    case Primitive::Type::NativeString:
        out = value.getNativeString();
        break;
    case Primitive::Type::Binary:
        out = value.getBinary();
        break;
    }
    return true;
}

QDomElement findClassIn(const QDomElement& parent, const QString& fullName) {
    for (QDomElement ns = parent.firstChildElement(QStringLiteral("namespace")); !ns.isNull();
         ns = ns.nextSiblingElement(QStringLiteral("namespace"))) {
        for (QDomElement cls = ns.firstChildElement(QStringLiteral("class")); !cls.isNull();
             cls = cls.nextSiblingElement(QStringLiteral("class")))
            if (cls.attribute(QStringLiteral("full_name")) == fullName)
                return cls;
        const QDomElement found = findClassIn(ns, fullName);
        if (!found.isNull())
            return found;
    }
    return QDomElement();
}

// The class's element of a code-completion document: <jex>, nested <namespace>s, then
// <class full_name="::N">.
QDomElement findClassElement(const QDomDocument& document, const qname_t& name) {
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("jex"))
        return QDomElement();
    return findClassIn(root, QStringLiteral("::") + name.str().q_str());
}

using Binding = ScriptMemberBinding;
using BindingPtr = std::shared_ptr<const Binding>;

ObjectRef classInstance(ActorContext& context, const qname_t& name) {
    return context.objectManager().findPermanentReference(PermanentReferenceType::ClassInstance, name);
}

Method::Invoker memberMethod(BindingPtr b) { return ScriptMethod(std::move(b)); }

// A property's own variables ("property p { var v; ... }") live on each object; the getter
// and the setter see the same ones. The accessor that calls this keeps the binding alive.
// Given the binding of a property's getter or setter.
void bindPropertyCaptures(vm::StackFrame& frame, const void* data) {
    const Binding& binding = *static_cast<const Binding*>(data);
    frame.bindPropertyValues(binding.propertyValueKeys,
                             frame.targetStack.empty() ? nullptr : frame.targetStack.back().get());
}

// The two objects a static property's getter and setter run with: the object of its class,
// which the call runs on, and the instance of the class's namespace, where the property's own
// variables live once (the class's preparation gave them their initial values; the class object
// holds none). Both are permanent references, whose registering or dropping counts the actor's
// name generation up: found once, they are held by their entries in the actor's reference
// manager while the generation stays, which the permanent references keep for them. A
// counter's handler reads and writes such a property on every event.
class StaticHolders {
public:
    ObjectRef classObject(ActorContext& context, const Binding& binding) {
        renew(context, binding);
        return kept(mClass, [&] { return classInstance(context, binding.cls); });
    }
    ObjectRef namespaceInstance(ActorContext& context, const Binding& binding) {
        renew(context, binding);
        return kept(mNamespace, [&] { return context.classManager().findNamespaceInstance(binding.cls.ns()); });
    }

private:
    // None until found: a holder that is missing is looked for at each call.
    struct Held {
        Handle::Id handle;
        _ref_info* entry = nullptr;
    };

    // The holders forgotten when the generation has moved since they were found, or another
    // actor asks. The site's stamp, made on no object, moves with the generation alone.
    void renew(ActorContext& context, const Binding& binding) {
        if (mContext == &context && context.nameCache().holds(mStamp, 0))
            return;
        mContext = &context;
        // Stamped before the lookups, which a change made meanwhile then outdates.
        mStamp = context.nameCache().remember(Handle::Id(), binding.member, vm::NameSite::Kind::Object);
        mClass = Held();
        mNamespace = Held();
    }
    template <class Find>
    static ObjectRef kept(Held& held, Find&& find) {
        if (held.entry)
            return ObjectRef(held.handle, held.entry);
        ObjectRef object = find();
        held = {object.handleId(), object.entry()};
        return object;
    }

    ActorContext* mContext = nullptr;
    vm::NameSite mStamp;
    Held mClass;
    Held mNamespace;
};

// What a static getter or setter hands its frame's binding step.
struct StaticCall {
    const Binding& binding;
    IJEXObject* holder;
};

void bindStaticPropertyCaptures(vm::StackFrame& frame, const void* data) {
    const StaticCall& call = *static_cast<const StaticCall*>(data);
    frame.bindPropertyValues(call.binding.propertyValueKeys, call.holder);
}

// A getter or setter that only reads or writes the property's own variable does so in place
// when nothing could see its frame (plain_accessor.h): the object keeps the variable's value.
Property::Getter memberGetter(BindingPtr b) {
    const plain_accessor::Kind kind = plain_accessor::kindOf(*b->executable, b->section);
    return [b, kind](IJEXObject* object) {
        ActorContext& context = object->context();
        if (kind == plain_accessor::Kind::Reads && plain_accessor::runsInPlace(context)) {
            if (const StrongVariant* slot = plain_accessor::slotOf(object, b->propertyValueKeys.front()))
                return slot->to_variant();
        }
        const Caption caption{*b, object, u"<getter>"};
        return context.engine().callSection(b->executable, b->section, localOf(object), b->cls.ns(), {},
                                            &Caption::make, &caption, &bindPropertyCaptures, b.get());
    };
}

Property::Setter memberSetter(BindingPtr b) {
    const plain_accessor::Kind kind = plain_accessor::kindOf(*b->executable, b->section);
    return [b, kind](IJEXObject* object, Variant&& value) {
        ActorContext& context = object->context();
        if (kind == plain_accessor::Kind::Writes && plain_accessor::runsInPlace(context)) {
            if (StrongVariant* slot = plain_accessor::slotOf(object, b->propertyValueKeys.front())) {
                *slot = StrongVariant(object->handleId(), std::move(value));
                return;
            }
        }
        const Caption caption{*b, object, u"<setter>"};
        context.engine().callSection(b->executable, b->section, localOf(object), b->cls.ns(), vm::CallArguments(value),
                                     &Caption::make, &caption, &bindPropertyCaptures, b.get());
    };
}

// Without the class's instance object nothing runs: the value is void, a write is lost. A
// plain getter or setter reads or writes the namespace instance's value in place, as above.
Class::StaticGetter staticGetter(BindingPtr b) {
    const plain_accessor::Kind kind = plain_accessor::kindOf(*b->executable, b->section);
    return [b, kind, holders = std::make_shared<StaticHolders>()](ActorContext& context) {
        const ObjectRef target = holders->classObject(context, *b);
        if (!target)
            return Variant();
        const ObjectRef holder = holders->namespaceInstance(context, *b);
        if (kind == plain_accessor::Kind::Reads && plain_accessor::runsInPlace(context)) {
            if (const StrongVariant* slot = plain_accessor::slotOf(holder.get(), b->propertyValueKeys.front()))
                return slot->to_variant();
        }
        const StaticCall call{*b, holder.get()};
        const Caption caption{*b, nullptr, u"<getter>"};
        return context.engine().callSection(b->executable, b->section, target, b->cls.ns(), {}, &Caption::make,
                                            &caption, &bindStaticPropertyCaptures, &call);
    };
}

Class::StaticSetter staticSetter(BindingPtr b) {
    const plain_accessor::Kind kind = plain_accessor::kindOf(*b->executable, b->section);
    return [b, kind, holders = std::make_shared<StaticHolders>()](ActorContext& context, Variant&& value) {
        const ObjectRef target = holders->classObject(context, *b);
        if (!target)
            return;
        const ObjectRef holder = holders->namespaceInstance(context, *b);
        if (kind == plain_accessor::Kind::Writes && plain_accessor::runsInPlace(context)) {
            if (StrongVariant* slot = plain_accessor::slotOf(holder.get(), b->propertyValueKeys.front())) {
                *slot = StrongVariant(holder.handleId(), std::move(value));
                return;
            }
        }
        const StaticCall call{*b, holder.get()};
        const Caption caption{*b, nullptr, u"<setter>"};
        context.engine().callSection(b->executable, b->section, target, b->cls.ns(), vm::CallArguments(value),
                                     &Caption::make, &caption, &bindStaticPropertyCaptures, &call);
    };
}

// Runs for every new instance: the base's initializer, the mixins' (unless the class is a
// mixin itself), then the class body over the object.
Class::FieldInitializer instanceInitializer(std::shared_ptr<const vm::Executable> executable,
                                            jex5::code_section_id_t body, const qname_t& name, const ClassSpec& spec,
                                            const Class* base) {
    auto b = std::make_shared<const Binding>(Binding{std::move(executable), body, name, name.name(), {}});
    return [b, &spec, base](const ObjectRef& target) {
        JEX_ASSERT(target);
        if (base)
            base->invokeFieldInitializer(target);
        const Class* thisCls = target->cls().findInheritedClass(spec);
        JEX_ASSERT(thisCls != nullptr);
        if ((thisCls->features() & ClassFeature::KindMask) != ClassFeature::Mixin)
            for (const Class* mixin : thisCls->mixins())
                mixin->invokeFieldInitializer(target);
        const Caption caption{*b, nullptr, u"()"};
        target->context().engine().callSection(b->executable, b->section, target, b->cls.ns(), {}, &Caption::make,
                                               &caption);
    };
}

// Builds one class section into a registered class. Every check that can fail runs before
// anything of the class is registered.
class ClassPreparation {
public:
    ClassPreparation(Engine& engine, vm::StackFrame& frame, const Bytecode::ClassSection& section,
                     const ObjectRef& nsInstance, const namespace_t& ns)
        : mEngine(engine), mContext(engine.context()), mManager(mContext.classManager()), mFrame(frame),
          mBytecode(*frame.executable()->bytecode), mSection(section), mName(section.name), mNsInstance(nsInstance),
          mNs(ns), mApi(kApiVersion), mIsMixin(section.classType == Bytecode::ClassType::Mixin) {}

    void run() {
        mFrame.rare().sourceLocation = mSection.range;
        SpecBase::Annotations annotations = mBytecode.to_annotations(mSection.annotationIds);
        if (skipDuplicate())
            return;
        // A second class of a name would end the process in the class manager.
        if (mManager.find(mName))
            throw exceptions::SYS::ClassDefinition_DuplicatedClassName(mName);
        const QDomElement element = classElement();
        findBase();
        findMixins();
        std::vector<EnumSpec> enums;
        enums.push_back(constants());
        prepareProperties();
        prepareMethods();

        const ClassFeature features = classFeatures(mBase, mIsMixin, annotations);
        auto spec = std::make_unique<ClassSpec>(mApi, mName, mBase ? mBase->name() : qname_t(), mMixinNames, features,
                                                enums, mStaticProperties, mStaticMethods, mMemberProperties,
                                                mMemberMethods, std::vector<EventSpec>(), mSection.defProp,
                                                metadata(element, annotations));
        spec->annotations() = std::move(annotations);
        spec->setDefinedSourceUrl(mBytecode.src.url());
        spec->setDefaultSubType(mSection.baseSymbol);
        const ClassSpec& stored = mManager.storeSpec(std::move(spec));

        std::unique_ptr<Class> cls = makeClass(stored);
        registerBindings(*cls);
        mManager.registerClass(std::move(cls), true);
        initializeStaticProperties();
        if (mBytecode.namespaces[mSection.nsSection.id()].implicitUsing)
            mManager.addUsingNamespace(mName.to_ns());
    }

private:
    struct PendingProperty {
        symbol_t name;
        bool isStatic;
        NodeType nodeType;
        BindingPtr getter;
        BindingPtr setter;
    };
    struct PendingMethod {
        symbol_t name;
        bool isStatic;
        NodeType nodeType;
        BindingPtr binding;
    };

    // The designer runs script text again and again in its design-time actor.
    bool skipDuplicate() const {
        if (!mContext.options(ContextOptions::IdeMode))
            return false;
        const auto found = mContext.ideProperty().find(JEX_PREP_NAME("engine.ignore_duplicated_class"));
        if (found == mContext.ideProperty().end())
            return false;
        const bool* ignore = std::any_cast<bool>(&found->second);
        return ignore && *ignore && mManager.find(mName);
    }

    QDomElement classElement() const {
        const QDomDocument& document = mFrame.executable()->codeCompletionInfo;
        if (document.isNull())
            return QDomElement();
        QDomElement element = findClassElement(document, mName);
        if (element.isNull())
            Log::w(LogType::Runtime, [&](QTextStream& s) {
                s << "Engine : prepareNamespace - class '" << mName << "' codeCompDoc is not found : OK";
            });
        return element;
    }

    const Class* findClass(const qname_t& name, bool relative) const {
        return relative ? mManager.find(name, mName.ns()) : mManager.find(name);
    }

    void findBase() {
        if (mSection.super.empty()) {
            if (!mIsMixin)
                mBase = &mManager.get(JEX_PREP_NAME("JEX::Common::Core::Object"));
            return;
        }
        mBase = findClass(mSection.super, mSection.superAmbiguous);
        if (!mBase)
            throw exceptions::SYS::ClassDefinition_BaseClassNotFound(mName, mSection.super);
        // A mixin has no instance factory either; it gets the error that names what it is.
        if ((mBase->features() & ClassFeature::KindMask) == ClassFeature::Mixin)
            throw exceptions::SYS::ClassDefinition_ExtendingMixinClass(mBase->name());
        if (!mBase->hasFactory())
            throw exceptions::SYS::ClassAccess_AbstractClassInheritanceFromScript(mBase->name());
        // Only a class library may derive from an accessor class.
        if (flagged(mBase->features() & ClassFeature::AccessorClass))
            throw exceptions::SYS::ClassDefinition_CannotInheritAccessorClass(mBase->name());
    }

    void findMixins() {
        for (const auto& [name, relative] : mSection.mixins) {
            const Class* mixin = findClass(name, relative);
            if (!mixin)
                throw exceptions::SYS::ClassDefinition_MixinClassNotFound(mName, name);
            if ((mixin->features() & ClassFeature::KindMask) != ClassFeature::Mixin)
                throw exceptions::SYS::ClassDefinition_MixingNotMixinClass(mixin->name());
            mMixinNames.push_back(mixin->name());
        }
    }

    // Each constant sees the ones before it as special constants.
    EnumSpec constants() {
        std::vector<ConstantSpec> list;
        std::unordered_map<symbol_t, Variant>& evaluated = mConstantValues;
        for (const Bytecode::ConstantInfo& constant : mSection.constants) {
            mFrame.rare().sourceLocation = constant.range;
            if (evaluated.find(constant.name) != evaluated.end())
                throw exceptions::SYS::ClassConstantDefinition_DuplicatedClassConstantName(mName, constant.name);
            vm::StackFrame frame(mContext, vm::StackFrame::Mode::Normal, mFrame.executable(), constant.section,
                                 mNsInstance, mNs);
            frame.rare().specialConstants = evaluated;
            mEngine.execute(frame);
            Variant value = frame.detachResult();
            if (!value.isPrimitive())
                throw exceptions::SYS::ClassConstantDefinition_ValueMustBePrimitive(mName, constant.name);
            list.emplace_back(mApi, constant.name, value.getPrimitive());
            list.back().annotations() = mBytecode.to_annotations(constant.annotationIds);
            evaluated.emplace(constant.name, std::move(value));
        }
        return EnumSpec(mApi, symbol_t(string_t(u"<constants:") + mName.str() + string_t(u">")), EnumType::Mixed,
                        std::move(list));
    }

    BindingPtr binding(jex5::code_section_id_t section, const symbol_t& member) const {
        return std::make_shared<const Binding>(Binding{mFrame.executable(), section, mName, member, {}});
    }

    // A property's getter or setter with the keys of the property's own variables.
    BindingPtr propertyBinding(jex5::code_section_id_t section, const symbol_t& property) const {
        Binding made{mFrame.executable(), section, mName, property, {}};
        const Bytecode::CodeSection& code = mFrame.executable()->bytecode->code(section);
        made.propertyValueKeys.reserve(code.captured_num);
        for (std::uint32_t k = 0; k < code.captured_num; ++k) {
            const std::size_t index = std::size_t(code.captured_start) + k;
            // A variable beyond the section's list is refused when the frame binds it.
            made.propertyValueKeys.push_back(
                index < code.all_vars.size()
                    ? objects::builtin::SimpleObject::makeSpecialKeyForPropertyValue(mName, property,
                                                                                   code.all_vars[index].name)
                    : symbol_t());
        }
        return std::make_shared<const Binding>(std::move(made));
    }

    void prepareProperties() {
        for (const Bytecode::PropertyInfo& property : mSection.properties) {
            mFrame.rare().sourceLocation = property.range;
            SpecBase::Annotations annotations = mBytecode.to_annotations(property.annotationIds);
            const NodeKind kind = nodeKindOf(property.nodeType);
            PropertyModifier modifiers = propertyModifiers(kind.modifiers, annotations);
            const NodeType nodeType = kind.nodeType;
            if (property.isStatic)
                JEX_ASSERT(nodeType == NodeType::Normal);
            const TypeInfo type = mFrame.resolvVariableType(property.type, mName.ns());
            const bool hasSetter = property.setter.id() != 0;
            modifiers = modifiers | PropertyModifier::Readable;
            if (hasSetter)
                modifiers = modifiers | PropertyModifier::Writable;
            PropertySpec spec(mApi, property.name, modifiers, type, Validator(), std::vector<CandidateInfo>());
            spec.annotations() = std::move(annotations);
            (property.isStatic ? mStaticProperties : mMemberProperties).push_back(std::move(spec));
            mProperties.push_back(PendingProperty{property.name, property.isStatic, nodeType,
                                                  propertyBinding(property.getter, property.name),
                                                  hasSetter ? propertyBinding(property.setter, property.name)
                                                            : nullptr});
        }
    }

    // Once, after the class is registered, so that the initial values can use the class: each
    // runs as a class constant's initialiser does and sees all of the class's constants. Its
    // namespace's instance keeps the values, where the static getter and setter find them.
    void initializeStaticProperties() {
        for (const Bytecode::PropertyInfo& property : mSection.properties) {
            if (!property.isStatic || property.init.id() == 0)
                continue;
            mFrame.rare().sourceLocation = property.range;
            vm::StackFrame frame(mContext, vm::StackFrame::Mode::Normal, mFrame.executable(), property.init,
                                 mNsInstance, mNs);
            frame.rare().specialConstants = mConstantValues;
            mEngine.execute(frame);
        }
    }

    void prepareMethods() {
        for (const Bytecode::MethodInfo& method : mSection.methods) {
            mFrame.rare().sourceLocation = method.range;
            SpecBase::Annotations annotations = mBytecode.to_annotations(method.annotationIds);
            const NodeKind kind = nodeKindOf(method.nodeType);
            const Bytecode::CodeSection& code = mBytecode.code(method.section);
            std::uint32_t initial = kind.modifiers;
            if (isOperatorName(method.name))
                initial |= static_cast<std::uint32_t>(MethodModifier::Operator);
            if (code.pure)
                initial |= static_cast<std::uint32_t>(MethodModifier::Constant);
            const MethodModifier modifiers = methodModifiers(initial, annotations);
            std::vector<std::pair<symbol_t, TypeInfo>> params;
            params.reserve(code.param_num);
            for (std::uint32_t i = code.param_start; i < code.param_start + code.param_num && i < code.all_vars.size();
                 ++i)
                params.emplace_back(code.all_vars[i].name, mFrame.resolvVariableType(code.all_vars[i].type, mName.ns()));
            const MethodSignature signature =
                MethodSignature::fromUserDefinedFunction(mFrame.resolvVariableType(code.returnType, mName.ns()), params);
            const NodeType nodeType = kind.nodeType;
            if (method.isStatic)
                JEX_ASSERT(nodeType == NodeType::Normal);
            MethodSpec spec(mApi, method.name, modifiers, signature, MethodSpec::ParamCandidates());
            spec.annotations() = std::move(annotations);
            (method.isStatic ? mStaticMethods : mMemberMethods).push_back(std::move(spec));
            mMethods.push_back(PendingMethod{method.name, method.isStatic, nodeType, binding(method.section, method.name)});
        }
    }

    SpecMetadataImpl::Metadata metadata(const QDomElement& element, const SpecBase::Annotations& annotations) const {
        SpecMetadataImpl::Metadata metadata = mBase ? mBase->spec().metadata() : SpecMetadataImpl::Metadata();
        const qname_t& classDefKey = JEX_PREP_NAME("ide.classdef.xml");
        if (element.isNull())
            metadata.erase(classDefKey);
        else
            metadata[classDefKey] = QDomNode(element);
        for (const jex5::Annotation& annotation : annotations) {
            if (!isAnnotation(annotation, u"@meta") || annotation.params().empty())
                continue;
            const auto& [key, value] = annotation.params().front();
            const qname_t name = qname_t::fromString(key.str());
            std::any stored;
            if (metaValue(value, stored))
                metadata[name] = std::move(stored);
            else
                metadata.erase(name);
        }
        return metadata;
    }

    std::unique_ptr<Class> makeClass(const ClassSpec& spec) {
        Class::FieldInitializer initializer =
            instanceInitializer(mFrame.executable(), mSection.section, mName, spec, mIsMixin ? nullptr : mBase);
        const ClassFeature kind = spec.features() & ClassFeature::KindMask;
        if (kind == ClassFeature::Mixin) {
            // The part of the new class in each host; the class exists only after makeMixin.
            auto made = std::make_shared<const Class*>(nullptr);
            std::unique_ptr<Class> cls = Class::makeMixin(
                mContext, spec,
                [made](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
                    return std::make_unique<objects::builtin::MixinObject>(host, **made);
                },
                std::move(initializer));
            *made = cls.get();
            return cls;
        }
        if (kind == ClassFeature::Abstract)
            return Class::make(mContext, spec, Class::Factory(), std::move(initializer));
        // The native class at the root of the chain makes the object; the initializers run over it.
        return Class::make(mContext, spec, mBase ? mBase->factory() : Class::Factory(), std::move(initializer));
    }

    void registerBindings(Class& cls) const {
        for (const PendingMethod& method : mMethods) {
            if (method.isStatic)
                cls.registerStaticMethodInMemberForm(method.name, kApiVersion, ScriptMethod(method.binding, mContext),
                                                     cls.depth());
            else
                cls.registerMemberMethod(method.name, kApiVersion, memberMethod(method.binding), method.nodeType,
                                         cls.depth());
        }
        for (const PendingProperty& property : mProperties) {
            const Property::PlainValue plain = plain_accessor::plainValueOf(*property.getter, property.setter.get());
            if (property.isStatic)
                cls.registerStaticProperty(property.name, kApiVersion, staticGetter(property.getter),
                                           property.setter ? staticSetter(property.setter) : Class::StaticSetter(),
                                           cls.depth(), plain);
            else
                cls.registerMemberProperty(property.name, kApiVersion, memberGetter(property.getter),
                                           property.setter ? memberSetter(property.setter) : Property::Setter(),
                                           TypeInfo::Unspecified(), property.nodeType, cls.depth(), plain);
        }
    }

    Engine& mEngine;
    ActorContext& mContext;
    ClassManager& mManager;
    vm::StackFrame& mFrame;
    const Bytecode& mBytecode;
    const Bytecode::ClassSection& mSection;
    const qname_t& mName;
    const ObjectRef& mNsInstance;
    const namespace_t& mNs;
    const ApiInfo mApi;
    const bool mIsMixin;

    const Class* mBase = nullptr;
    std::vector<qname_t> mMixinNames;
    std::unordered_map<symbol_t, Variant> mConstantValues;
    std::vector<PropertySpec> mStaticProperties;
    std::vector<PropertySpec> mMemberProperties;
    std::vector<MethodSpec> mStaticMethods;
    std::vector<MethodSpec> mMemberMethods;
    std::vector<PendingProperty> mProperties;
    std::vector<PendingMethod> mMethods;
};

} // namespace

Variant ScriptMethod::call(IJEXObject* object, vm::CallArguments arguments) const {
    return isStatic() ? callStatic(arguments) : call(localOf(object), arguments);
}

Reference::Local<IJEXObject> ScriptMethod::findClassObject() const {
    ObjectRef object = classInstance(*mStaticContext, mBinding->cls);
    mClassObject = object.handleId();
    return object;
}

void Engine::prepareNamespace(vm::StackFrame& frame, compiler::jex5::ns_section_id_t sectionId) {
    const Bytecode& bytecode = *frame.executable()->bytecode;
    // Entered first: a section that failed, or that is reached again while it is being
    // prepared, is not prepared a second time.
    if (!mPreparedSections[bytecode.id].insert(sectionId.id()).second)
        return;
    JEX_ASSERT(sectionId.id() < bytecode.namespaces.size());
    const Bytecode::NamespaceSection& section = bytecode.namespaces[sectionId.id()];
    const namespace_t& ns = section.name;
    frame.rare().sourceLocation = section.range;

    ClassManager& manager = context().classManager();
    if (!manager.findNamespaceInstance(ns))
        manager.registerNamespace(ns, JEX_PREP_NAME("JEX::Common::Core::Record"), false, false);
    const ObjectRef nsInst = manager.findNamespaceInstance(ns);
    JEX_ASSERT(nsInst);

    for (const Bytecode::ConstantInfo& constant : section.constants) {
        frame.rare().sourceLocation = constant.range;
        vm::StackFrame constantFrame(context(), vm::StackFrame::Mode::Normal, frame.executable(), constant.section,
                                     nsInst, ns);
        execute(constantFrame);
        Variant value = constantFrame.detachResult();
        if (!value.isPrimitive())
            throw exceptions::SYS::NamespaceConstantDefinition_ValueMustBePrimitive(ns, constant.name);
        manager.registerNamespaceConstant(qname_t(ns, constant.name), std::move(value).getPrimitive());
    }

    for (const Bytecode::ClassSection& cls : bytecode.classes)
        if (cls.nsSection == sectionId)
            ClassPreparation(*this, frame, cls, nsInst, ns).run();

    frame.rare().sourceLocation = section.range;
    vm::StackFrame body(context(), vm::StackFrame::Mode::Normal, frame.executable(), section.section, nsInst, ns);
    execute(body);
    frame.rare().sourceLocation = compiler::common::SourceLocation();
}

} // namespace jex
