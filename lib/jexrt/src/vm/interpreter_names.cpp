// Name resolution and member access: the lookup of one name on one object, of a name from
// the running code's scope outwards, the walk of a dotted path, and the instructions that
// read names and members, change the target object and prepare sources, namespaces and
// property closures.
//
// A name that does not resolve is no error here: it is logged and becomes an unfound cell,
// which fails only when it is used. The operands were decoded once with the unit
// (executable.cpp), so a successful lookup builds no text. A name found on a generic script
// object as its child, property or method, or seen from it as a global function, is
// remembered between steps, per instruction (NameCache), until a change that can give it
// another answer, and so is a static method of the object's class; so are a class object's methods,
// its static properties and the global functions seen from it, and a namespace path's class
// object or namespace instance. Constants, the static properties of an object's class and
// classes by a bare name are looked up afresh each time.

#include "interpreter_names_inline.h"
#include "script_function_of.h"
#include "simple_object_of.h"

#include "services/plain_accessor.h"
#include "services/script_method.h"

#include <jexrt/vm/interpreter.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/debug_interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/typeinfo.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <QUrl>

#include <utility>

namespace jex::vm {

namespace {

// What a for-in loop asks its collection for: a member that only collections have.
const symbol_t& iteratorName() {
    return symbol_t::fromStringLiteral(u"<iterator>", 10);
}

// A script writer is told what the loop takes, not that member's name: in the warning, and in
// the error that the loop then ends with.
string_t notIterable(const Reference::Local<IJEXObject>& collection) {
    return string_t((collection ? QStringLiteral("a value of the class ") + collection->cls().name().str().q_str()
                                : QStringLiteral("null")) +
                    QStringLiteral(" is no collection: for ... in goes over the positions of an array, the keys of a "
                                   "map or the members of another collection"));
}

void warnNotIterable(const StackFrame& frame, const string_t& rule) {
    Log::w(LogType::Runtime, [&](QTextStream& s) { s << frame.toString(false).q_str() << " - " << rule.q_str(); });
}

using compiler::jex5::Bytecode;
using compiler::jex5::OpCode;
using compiler::jex5::OpFlags;
using objects::builtin::ClassObject;
using objects::builtin::MethodReference;
using objects::builtin::SimpleObject;
using ConstantType = ClassManager::ConstantType;

// Values become objects by their own kind (a primitive is boxed into its core class).
const TypeInfo& anyType() {
    static const TypeInfo type;
    return type;
}

} // namespace

// --- probes ---

Variable Interpreter::recallMember(const NameSite& site, const ObjectRef& object, bool valueOnly) {
    if (site.kind == NameSite::Kind::Method)
        return Variable::fromMethod(object, Method::Accessor::fromMember(object.get(), site.method));
    if (site.kind == NameSite::Kind::StaticMethod)
        return Variable::fromMethod(ObjectRef(site.bound, nullptr), Method::Accessor::fromStatic(site.method));
    // A static property (a class object's) runs on no object; its site keeps the class object.
    const Property::Accessor property = site.bound.empty() ? Property::Accessor::fromMember(object.get(), site.property)
                                                           : Property::Accessor::fromStatic(site.property);
    // A property that keeps to its own variable is read where the variable lies, as its getter
    // would read it when nothing could see the getter's frame; the cell keeps the place for a
    // write (Variable::assignValue).
    const bool inPlace = site.plainSlot && site.plainErasures == SimpleObject::valueErasures();
    Variant value = inPlace && site.property->plainValue().reads && plain_accessor::runsInPlace(context)
                        ? site.plainSlot->to_variant()
                        : property.get();
    if (valueOnly && value.isPrimitive())
        return Variable(std::move(value));
    if (inPlace && site.property->plainValue().writes)
        return Variable::fromProperty(
            std::move(value), object, property,
            Variable::PlainPlace{site.plainHolder, site.plainSlot, site.plainErasures, context.nameCache().changeCount()});
    return Variable::fromProperty(std::move(value), object, property);
}

void Interpreter::rememberPlainValue(NameSite& site, const Property::Accessor& property, const ObjectRef& object) {
    const Property::PlainValue& plain = property.member()->plainValue();
    if (!(plain.reads || plain.writes) || !plain_accessor::addsNothing(property.spec()))
        return;
    const ObjectRef holder = plain_accessor::plainHolder(context, property, object);
    if (!holder)
        return;
    const std::uint64_t erasures = SimpleObject::valueErasures();
    StrongVariant* slot = plain_accessor::slotOf(holder.get(), plain.key);
    if (!slot)
        return;
    site.plainSlot = slot;
    site.plainHolder = holder.handleId();
    site.plainErasures = erasures;
}

// A normal generic object of the class that holds nothing of that name of its own finds the
// class's member, as the object the site learned it from did, while no class came or went and
// nothing counted the cache's generation up (an object made an array's part, a namespace
// instance, a clone's members). Each actor keeps its own sites and classes.
bool Interpreter::takesClassAnswer(NameSite& site, const ObjectRef& object, const symbol_t& name) {
    IJEXObject* const obj = object.get();
    if (!site.shape || !obj || &obj->cls() != site.shape ||
        site.shapeClasses != context.classManager().classGeneration() ||
        site.shapeNames != context.nameCache().generation() || !remembersAnswersOf(*obj) || !obj->isNormalNode() ||
        obj->isNamespaceInstance() || asSimpleObject(obj)->ownsName(name))
        return false;
    context.nameCache().takeOver(site, object.handleId(), name);
    if (site.kind == NameSite::Kind::Property)
        rememberPlainValue(site, Property::Accessor::fromMember(obj, site.property), object);
    return true;
}

void Interpreter::rememberClassAnswer(NameSite& site, IJEXObject& holder, const symbol_t& name) const {
    if (!remembersAnswersOf(holder) || !holder.isNormalNode() || holder.isNamespaceInstance() ||
        asSimpleObject(&holder)->ownsName(name))
        return;
    site.shape = &holder.cls();
    site.shapeClasses = context.classManager().classGeneration();
    site.shapeNames = context.nameCache().generation();
}

// Only the generic object's lookup (final there) is known to change with the generation alone.
bool Interpreter::remembersAnswersOf(IJEXObject& object) noexcept {
    return !object.isClassInstance() && asSimpleObject(&object) != nullptr;
}

// A class object's own answers never change: it holds no child, and its members are those of
// two frozen classes (its own and its target's statics), as are the constants found before
// them. What is seen from it changes with the generation, as it does from a generic object:
// its parent's and ancestors' names and the global functions.
bool Interpreter::remembersNamesSeenFrom(IJEXObject& object) noexcept {
    return object.isClassInstance() || remembersAnswersOf(object);
}

Method::Accessor Interpreter::lookUpElementMethod(IJEXObject& object, const ObjectRef& holder, const symbol_t& name,
                                                  NameSite& site) {
    Method::Accessor method = object.method(name, -1);
    if (method && remembersAnswersOf(object)) {
        site = context.nameCache().remember(holder.handleId(), name, NameSite::Kind::Method);
        site.method = method.member();
    }
    return method;
}

void Interpreter::rememberCallee(NameSite& site, const ObjectRef& object) const {
    site.object = object.handleId();
    site.calleeEntry = mReferences.entryOf(object.handleId());
    if (!site.calleeEntry)
        return;
    site.callee = object.get();
    site.function = asScriptFunction(site.callee);
}

void Interpreter::rememberGlobalFunction(NameSite& site, const ObjectRef& holder, const symbol_t& name,
                                        const ObjectRef& function) {
    site = context.nameCache().rememberSeen(holder.handleId(), name);
    rememberCallee(site, function);
    const MethodReference* passing = MethodReference::passesCallsOn(*function);
    if (!passing)
        return;
    const Method::Accessor& bound = passing->accessor();
    const ObjectRef kept(passing->targetId());
    // A method bound to an object other than the one the reference keeps takes the ordinary road.
    if (!kept || (bound.target() && bound.target() != kept.get()))
        return;
    site.bound = kept.handleId();
    site.method = bound.member();
    site.boundTarget = bound.target() != nullptr;
    const ScriptMethod* const script = site.method->scriptBody();
    site.road = script && script->isStatic()                         ? NameSite::Road::BoundStatic
                : !site.boundTarget && site.method->spec().isConstant() ? NameSite::Road::BoundFree
                                                                       : NameSite::Road::Bound;
}

bool Interpreter::_probeChildFromThis(const ObjectRef& object, const symbol_t& name, Variable& out, NameSite* site) {
    IJEXObject* obj = object.get();
    if (!obj)
        return false;
    if (remembers(site, object)) {
        if (site->kind != NameSite::Kind::Object) {
            out = recallMember(*site, object);
            return true;
        }
        if (ObjectRef answer = rememberedObject(*site)) {
            out = Variable(Variant(std::move(answer)));
            return true;
        }
        // Died since: looked up afresh.
    } else if (site && takesClassAnswer(*site, object, name)) {
        out = recallMember(*site, object);
        return true;
    }
    const bool isClassInstance = obj->isClassInstance();
    if (isClassInstance) {
        const auto* self_ = dynamic_cast<const ClassObject*>(obj);
        JEX_ASSERT(self_ != nullptr);
        if (const Primitive* constant = self_->targetClass().findConstant(name, -1)) {
            out = Variable(Variant(*constant));
            return true;
        }
    }
    if (obj->isNamespaceInstance()) {
        const auto* namespaceInstance = dynamic_cast<const SimpleObject*>(obj);
        JEX_ASSERT(namespaceInstance != nullptr);
        const Primitive* constant = context.classManager().findNamespaceConstant(
            qname_t(namespaceInstance->_getInstanceNamespace(), name), ConstantType::Both);
        if (constant) {
            out = Variable(Variant(*constant));
            return true;
        }
    }
    const bool remember = site && remembersNamesSeenFrom(*obj);
    if (ObjectRef child = obj->getChild(name)) {
        if (remember) {
            *site = context.nameCache().remember(object.handleId(), name, NameSite::Kind::Object);
            rememberCallee(*site, child);
        }
        out = Variable(Variant(std::move(child)));
        return true;
    }
    if (const Property::Accessor property = obj->property(name, -1)) {
        // A class object's static property runs on no object, as its recalled answer does.
        if (remember) {
            *site = context.nameCache().remember(object.handleId(), name, NameSite::Kind::Property);
            site->property = property.member();
            if (!property.hasTarget())
                site->bound = object.handleId();
            else
                rememberClassAnswer(*site, *obj, name);
            rememberPlainValue(*site, property, object);
        }
        out = Variable::fromProperty(property.get(), object, property);
        return true;
    }
    if (const Method::Accessor method = obj->method(name, -1)) {
        // A class object's static method is called on the class object itself, on no object.
        if (remember) {
            *site = context.nameCache().remember(
                object.handleId(), name, method.target() ? NameSite::Kind::Method : NameSite::Kind::StaticMethod);
            site->method = method.member();
            if (!method.target())
                site->bound = object.handleId();
            else
                rememberClassAnswer(*site, *obj, name);
        }
        out = Variable::fromMethod(object, method);
        return true;
    }
    // A class object's own class is not searched: its members already end in its target's statics.
    if (isClassInstance)
        return false;

    const Class& cls = obj->cls();
    if (const Primitive* constant = cls.findConstant(name, -1)) {
        out = Variable(Variant(*constant));
        return true;
    }
    if (const Property::Accessor property = cls.findStaticProperty(name, -1)) {
        out = Variable::fromProperty(property.get(), object, property);
        return true;
    }
    if (const Method::Accessor method = cls.findStaticMethod(name, -1)) {
        ObjectRef clsObject =
            context.objectManager().findPermanentReference(PermanentReferenceType::ClassInstance, cls.name());
        if (remember && clsObject) {
            *site = context.nameCache().remember(object.handleId(), name, NameSite::Kind::StaticMethod);
            site->bound = clsObject.handleId();
            site->method = method.member();
        }
        out = Variable::fromMethod(std::move(clsObject), method);
        return true;
    }
    return false;
}

bool Interpreter::_probeParentFromThis(const ObjectRef& object, const symbol_t& name, Variable& out, NameSite* site) {
    const bool fromNamespaceInstance = object && object->isNamespaceInstance();

    // The object itself and its ancestors, by their own names.
    if (object) {
        if (object->name() == name) {
            out = Variable(Variant(object));
            return true;
        }
        for (ObjectRef ancestor = object->getLatestParentIfAvailable(); ancestor;
             ancestor = ancestor->getLatestParentIfAvailable()) {
            if (ancestor->name() == name) {
                out = Variable(Variant(std::move(ancestor)));
                return true;
            }
        }
    }

    const ObjectManager& objects = context.objectManager();
    const ClassManager& classes = context.classManager();
    const qname_t global(namespace_t(), name);
    if (ObjectRef function = objects.findPermanentReference(PermanentReferenceType::GlobalFunction, global)) {
        // What came before depends on the object, its ancestors' names and the global
        // functions only; what comes after (constants, classes) on the code's namespace too.
        if (site && object && remembersNamesSeenFrom(*object))
            rememberGlobalFunction(*site, object, name, function);
        out = Variable(Variant(std::move(function)));
        return true;
    }
    if (!fromNamespaceInstance) {
        if (const Primitive* constant = classes.findNamespaceConstant(name, mFrame->ns(), ConstantType::Namespace)) {
            out = Variable(Variant(*constant));
            return true;
        }
    }
    if (const Class* cls = classes.find(global, mFrame->ns())) {
        out = Variable(Variant(objects.findPermanentReference(PermanentReferenceType::ClassInstance, cls->name())));
        return true;
    }
    if (ObjectRef instance = classes.findNamespaceInstance(namespace_t(namespace_t(), name))) {
        out = Variable(Variant(std::move(instance)));
        return true;
    }
    if (ObjectRef global_ = objects.findPermanentReference(PermanentReferenceType::GlobalObject, global)) {
        out = Variable(Variant(std::move(global_)));
        return true;
    }
    return false;
}

Variable Interpreter::probeAny(const NamePath& path, NameSite* sites, bool valueOnly) {
    const symbol_t& first = path.first();
    // A special constant hides every other name; the rest of the path applies to its value.
    if (mFrame->hasSpecialConstants()) {
        if (const Variant* special = mFrame->findSpecialConstant(first))
            return probeProps(Variable(*special), path, 1, sites, valueOnly);
    }
    if (mFrame->targetStack.empty())
        mFrame->targetObject(); // ends the process: no target to resolve against
    const ObjectRef& target = mFrame->targetStack.back();
    // The remembered answer first, built in place: this is the hot path of calls by name.
    if (remembers(sites, target)) {
        if (sites->kind != NameSite::Kind::Object) {
            Variable found = recallMember(*sites, target, valueOnly && path.size() == 1);
            if (path.size() == 1)
                return found;
            return probeProps(std::move(found), path, 1, sites, valueOnly);
        }
        if (ObjectRef answer = rememberedObject(*sites)) {
            Variable found{Variant(std::move(answer))};
            if (path.size() == 1)
                return found;
            return probeProps(std::move(found), path, 1, sites, valueOnly);
        }
    }
    Variable cell;
    const auto probe = [&] {
        return _probeChildFromThis(target, first, cell, sites) || _probeParentFromThis(target, first, cell, sites);
    };
    // A name found nowhere may be a constant of a library that has not opened yet.
    if (probe() || (context.classManager().openWaitingExtras() && probe())) {
        if (path.size() == 1)
            return cell;
        return probeProps(std::move(cell), path, 1, sites, valueOnly);
    }
    warnNotFound(first.str(), true);
    return Variable::fromUnfound(path.toString(), ObjectRef());
}

Variable Interpreter::probeProps(Variable&& cell, const NamePath& path, std::size_t index, NameSite* sites,
                                 bool valueOnly) {
    Variable current(std::move(cell));
    for (; index < path.size(); ++index) {
        const ObjectRef object = current.detach().toReference(context, anyType());
        NameSite* site = sites ? sites + index : nullptr;
        // A remembered member at the path's end, built in place: the hot path of method calls.
        const symbol_t& name = path[index];
        if (index + 1 == path.size() && site && site->kind != NameSite::Kind::Object &&
            (remembers(site, object) || takesClassAnswer(*site, object, name)))
            return recallMember(*site, object, valueOnly);
        // A namespace's objects may come with a library that has not opened yet.
        if (!_probeChildFromThis(object, name, current, site) &&
            !(object && object->isNamespaceInstance() && context.classManager().openWaitingExtras() &&
              _probeChildFromThis(object, name, current, site))) {
            if (name == iteratorName()) {
                string_t rule = notIterable(object);
                warnNotIterable(*mFrame, rule);
                return Variable::fromUnfound(std::move(rule), object);
            }
            warnNotFound(name.str(), false);
            return Variable::fromUnfound(path.toString(), object);
        }
    }
    return current;
}

// --- helpers ---

bool Interpreter::readForValueOnly(const DecodedInstruction& d) const noexcept {
    if ((d.flags & OpFlags::AccMask) != OpFlags::None || mFrame->pc >= mCodeSize)
        return false;
    // The instruction run right after `d` (which never jumps) takes the result as a value and
    // nothing more: a two-input operator with an input from the stack, or a store or return of
    // the stack's top. Places are written through by XCHG and SET, COMP_SET or INCR_SET.
    const DecodedInstruction& next = detailAt(mFrame->pc);
    const bool firstFromStack = (next.flags & OpFlags::In0Mask) == OpFlags::None;
    if (compiler::jex5::isBinaryOperator(next.opc))
        return firstFromStack || (next.flags & OpFlags::In1Mask) == OpFlags::None;
    return (next.opc == OpCode::STO || next.opc == OpCode::RET) && firstFromStack;
}

void Interpreter::deliverResult(const DecodedInstruction& d, Variable&& cell) {
    switch (d.flags & OpFlags::AccMask) {
    case OpFlags::None:
        mFrame->calcStack.push_back(std::move(cell));
        break;
    case OpFlags::AccVariable:
        mFrame->storeSlot(d.var, cell.detach());
        break;
    default: // discarded
        break;
    }
}

void Interpreter::warnNotFound(const string_t& name, bool withSection) const {
    Log::w(LogType::Runtime, [&](QTextStream& s) {
        s << mFrame->toString(withSection).q_str() << " - '" << name.q_str() << "' is not found";
    });
    // The IDE's question is told which of its names are unknown.
    if (mFrame->mode == StackFrame::Mode::Eval)
        context.debugInterface().noteUnknownName(name);
}

Interpreter::ObjectRef Interpreter::classObjectOf(const Class& cls, int line) const {
    ObjectRef clsInst = context.objectManager().findPermanentReference(PermanentReferenceType::ClassInstance, cls.name());
    if (!clsInst)
        frameInvariantFailed(line, "clsInst", nullptr);
    return clsInst;
}

// --- preparation ---

void Interpreter::opPrepSrc(const DecodedInstruction&) {
    const string_t& path = mFrame->src().extResPath;
    if (path.empty())
        return;
    context.localeManager().prepareExtResConstant(ResourceLoader::resolveUrl(QUrl(path.q_str()), mFrame->url()));
}

void Interpreter::opPrepNS(const DecodedInstruction& d) {
    const Primitive& operand = d.ins->opr(0);
    if (!operand.isInteger() || operand.getInteger() < 0 ||
        static_cast<unsigned long long>(operand.getInteger()) >= mFrame->executable()->bytecode->namespaces.size())
        illegalOpCode(d.opc);
    engine->prepareNamespace(*mFrame, compiler::jex5::ns_section_id_t(static_cast<std::uint32_t>(operand.getInteger())));
}

void Interpreter::opPrepProp(const DecodedInstruction& d) {
    const Bytecode& unit = *mFrame->executable()->bytecode;
    const compiler::jex5::Instruction& ins = *d.ins;
    if (ins.size() < 2 || !ins.opr(0).isInteger() || !ins.opr(1).isInteger())
        illegalOpCode(d.opc);
    const long long classIndex = ins.opr(0).getInteger();
    if (classIndex < 0 || static_cast<unsigned long long>(classIndex) >= unit.classes.size())
        illegalOpCode(d.opc);
    const Bytecode::ClassSection& classSection = unit.classes[static_cast<std::size_t>(classIndex)];
    const long long propertyIndex = ins.opr(1).getInteger();
    if (propertyIndex < 0 || static_cast<unsigned long long>(propertyIndex) >= classSection.properties.size())
        illegalOpCode(d.opc);
    const Bytecode::PropertyInfo& property = classSection.properties[static_cast<std::size_t>(propertyIndex)];
    if (property.getter.id() >= unit.codes.size() || property.setter.id() >= unit.codes.size())
        illegalOpCode(d.opc);

    const Bytecode::CodeSection& getterSection = unit.code(property.getter);
    if (property.setter.id() != 0) {
        const Bytecode::CodeSection& setterSection = unit.code(property.setter);
        JEX_ASSERT(getterSection.captured_start == setterSection.captured_start);
        JEX_ASSERT(getterSection.captured_num == setterSection.captured_num);
    }
    auto* obj = dynamic_cast<SimpleObject*>(&mFrame->targetObject());
    JEX_ASSERT(obj != nullptr);

    const std::size_t offset = getterSection.captured_start;
    const std::size_t count = getterSection.captured_num;
    if (offset + count > getterSection.all_vars.size())
        illegalOpCode(d.opc);
    // The values were pushed in capture order, so the first one popped is the last captured.
    for (std::size_t i = 0; i < count; ++i) {
        Variant value = mFrame->popValue();
        const symbol_t& variable = getterSection.all_vars[offset + count - 1 - i].name;
        obj->setSpecialValue(SimpleObject::makeSpecialKeyForPropertyValue(classSection.name, property.name, variable),
                             std::move(value));
    }
}

// --- the target object ---

void Interpreter::opGetThis(const DecodedInstruction&) {
    if (mFrame->targetStack.empty())
        mFrame->targetObject(); // ends the process: no target
    mFrame->calcStack.emplace_back(Variant(mFrame->targetStack.back()));
}

void Interpreter::opGetRoot(const DecodedInstruction&) {
    mFrame->calcStack.emplace_back(Variant(context.rootObject()));
}

void Interpreter::opGetParent(const DecodedInstruction&) {
    const ObjectRef object = mFrame->popValue().toReference(context, anyType());
    ObjectRef parent;
    if (object)
        parent = object->getLatestParentIfAvailable();
    if (!parent)
        Log::w(LogType::Runtime,
               [this](QTextStream& s) { s << mFrame->toString(true).q_str() << " - parent is not found"; });
    mFrame->calcStack.emplace_back(Variant(std::move(parent)));
}

void Interpreter::opPushThis(const DecodedInstruction&) {
    mFrame->targetStack.push_back(mFrame->popValue().toReference(context, anyType()));
}

void Interpreter::opPopThis(const DecodedInstruction& d) {
    JEX_ASSERT(!mFrame->targetStack.empty());
    if (mFrame->targetStack.size() == 1)
        mFrame->countTargets();
    ObjectRef target = std::move(mFrame->targetStack.back());
    mFrame->targetStack.pop_back();
    deliverResult(d, Variable(Variant(std::move(target))));
}

// --- names and members ---

void Interpreter::opGetSuper(const DecodedInstruction& d) {
    const symbol_t& name = d.path->first();
    const ObjectRef scope_ = mFrame->popValue().toReference(context, anyType());
    const Class* scopeClass = nullptr;
    if (scope_) {
        JEX_ASSERT(scope_->isClassInstance());
        const auto* classObject = dynamic_cast<const ClassObject*>(scope_.get());
        JEX_ASSERT(classObject != nullptr);
        scopeClass = &classObject->targetClass();
    }
    // A null target (made the frame's target with PUSH_THIS) has no members to find.
    const ObjectRef target = mFrame->popValue().toReference(context, anyType());
    if (!target)
        throw exceptions::SYS::Script_InvalidSuperOperator(name);

    const Class& targetClass = target->cls();
    const std::int64_t depth = scopeClass ? targetClass.getDepthInThisClass(*scopeClass) : targetClass.depth() + 1;
    if (const Property::Accessor property = target->property(name, depth)) {
        mFrame->calcStack.push_back(Variable::fromProperty(property.get(), target, property));
        return;
    }
    if (const Method::Accessor method = target->method(name, depth)) {
        mFrame->calcStack.emplace_back(Variant(MethodReference::create(context, target, method)));
        return;
    }
    throw exceptions::SYS::Script_InvalidSuperOperator(name);
}

// A path's answer holds while no class, using-declaration or permanent reference has come or
// gone (the class generation and the stamp's name generation) and, for a path resolved from the
// frame's namespace, the frame's namespace is the one it was resolved from.
void Interpreter::opGetNS(const DecodedInstruction& d) {
    const NamePath& path = *d.path;
    const ClassManager& classes = context.classManager();
    NameSite* const site = nameSites(d);
    if (site && context.nameCache().holds(*site, 0) && site->classGeneration == classes.classGeneration() &&
        (!path.relative || site->from == mFrame->ns())) {
        mFrame->calcStack.emplace_back(Variant(ObjectRef(site->object, site->calleeEntry)));
        return;
    }
    // Stamped before the lookups, which a change made meanwhile then outdates.
    const NameSite stamp = site ? context.nameCache().remember(Handle::Id(), path.qname.name(), NameSite::Kind::Object)
                                : NameSite();
    // The class object or namespace instance the path names; none when it names neither.
    const auto lookUp = [&] {
        if (path.relative) {
            if (const Class* cls = classes.find(path.qname, mFrame->ns()))
                return classObjectOf(*cls, __LINE__);
            return classes.findNamespaceInstance(path.ns, mFrame->ns());
        }
        if (const Class* cls = classes.find(path.qname))
            return classObjectOf(*cls, __LINE__);
        return context.objectManager().findPermanentReference(PermanentReferenceType::NamespaceInstance, path.qname);
    };
    ObjectRef found = lookUp();
    // A namespace object may come with a library that has not opened yet.
    if (!found && context.classManager().openWaitingExtras())
        found = lookUp();
    if (!found) {
        const string_t text = path.relative ? path.ns.str() : path.qname.str();
        warnNotFound(text, false);
        mFrame->calcStack.push_back(Variable::fromUnfound(text, ObjectRef()));
        return;
    }
    if (site) {
        *site = stamp;
        site->object = found.handleId();
        site->calleeEntry = found.entry();
        // Resolving may have built a waiting class, which counts the generation up.
        site->classGeneration = classes.classGeneration();
        site->from = path.relative ? mFrame->ns() : namespace_t();
    }
    mFrame->calcStack.emplace_back(Variant(std::move(found)));
}

// A primitive property read only for its value becomes a value cell (readForValueOnly).
inline void Interpreter::deliverRead(const DecodedInstruction& d, bool valueOnly, Variable&& cell) {
    if (valueOnly && cell.isFromProp() && cell.isPrimitive())
        cell = Variable(cell.detach());
    deliverResult(d, std::move(cell));
}

void Interpreter::opGetAny(const DecodedInstruction& d) {
    const bool valueOnly = readForValueOnly(d);
    deliverRead(d, valueOnly, probeAny(*d.path, nameSites(d), valueOnly));
}

void Interpreter::opGetProp(const DecodedInstruction& d) {
    const bool valueOnly = readForValueOnly(d);
    deliverRead(d, valueOnly, probeProps(Variable(decodedOp0(d)), *d.path, 0, nameSites(d), valueOnly));
}

void Interpreter::opGetDConst(const DecodedInstruction& d) {
    const symbol_t& name = d.path->first();
    ClassManager& classes = context.classManager();
    const auto lookUp = [&] { return classes.findNamespaceConstant(name, mFrame->ns(), ConstantType::Dollar); };
    // A constant found nowhere, or only among the runtime's stand-ins, may be one of a library
    // that has not opened yet: what a script reads must not depend on when a library opens.
    const Primitive* constant = lookUp();
    if ((!constant || classes.isStandInBeforeWaitingExtras(name, constant)) && classes.openWaitingExtras())
        constant = lookUp();
    if (constant) {
        mFrame->calcStack.emplace_back(Variant(*constant));
        return;
    }
    warnNotFound(name.str(), false);
    mFrame->calcStack.push_back(Variable::fromUnfound(name.str(), ObjectRef()));
}

void Interpreter::opGetEConst(const DecodedInstruction& d) {
    const symbol_t& name = d.path->first();
    QString base = mFrame->src().extResPath.q_str();
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    LocaleManager& locale = context.localeManager();
    locale.prepareExtResConstant(QUrl(base));
    bool found = false;
    string_t text = locale.findExtResConst(name, &found);
    if (!found) {
        Log::w(LogType::Runtime, [&name](QTextStream& s) { s << name.str().q_str() << " is not found."; });
        mFrame->calcStack.push_back(Variable::fromUnfound(name.str(), ObjectRef()));
        return;
    }
    // The previous product generation's texts were 8-bit.
    if (context.isCompatMode())
        mFrame->calcStack.emplace_back(Variant(Primitive::NativeString(text.q_str().toUtf8().toStdString())));
    else
        mFrame->calcStack.emplace_back(Variant(Primitive::String(std::move(text))));
}

} // namespace jex::vm
