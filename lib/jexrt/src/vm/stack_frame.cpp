#include <jexrt/vm/stack_frame.h>

#include "frame_making.h"
#include "simple_object_of.h"

#include "runtime/variant/boxed_value.h"

#include <jexrt/runtime/engine.h>
#include <jexrt/vm/frame_pool.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/type_estimator.h>

#include <jex/types/assert.h>

#include <QByteArray>

#include <algorithm>
#include <cstddef>

namespace jex::vm {

namespace {

using compiler::jex5::Bytecode;

const symbol_t& assignElementMethod() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"[]=", 3);
    return name;
}

// The handle id of the object a value refers to; empty for primitives.
Handle::Id referencedHandle(const Variant& value) {
    return value.isReference() ? value.getReference().handleId() : Handle::Id();
}

// Namespace equality with the common cases inline: the same object, or two global namespaces.
bool sameNamespace(const namespace_t& a, const namespace_t& b) noexcept {
    if (&a == &b || (a.empty() && b.empty()))
        return true;
    return a.hash() == b.hash() && a == b;
}

Handle::Id referencedHandle(const Variable& cell) {
    if (const StackFrame::VariableRecord* record = cell.variableRecord()) {
        if (record->boundVariant)
            return referencedHandle(*record->boundVariant);
        if (record->boundStrong)
            return record->boundStrong->isReference() ? record->boundStrong->getReference().handleId()
                                                      : Handle::Id();
    }
    return referencedHandle(cell.ownValue());
}

} // namespace

StackFrame::StackFrame(ActorContext& context, Mode mode_, std::shared_ptr<const Executable> executable_,
                       compiler::jex5::code_section_id_t sectionId_, const ObjectRef& target, const namespace_t& ns_)
    : mPool(poolOf(context)), mOwnRegion(ownRegion(mPool)), mStorage(takeStorage(mPool)), ctx(context),
      frameId(frame_detail::issueFrameId()), mode(mode_), sectionId(sectionId_),
      traced(mode_ != Mode::Event && mode_ != Mode::DebugBreak), calcStack(region()),
      targetStack(mStorage->moreTargets), mVariableStack(calcStack),
      mOwnExecutable(frame_detail::checkedExecutable(std::move(executable_))), mOwnNamespace(ns_),
      mExecutable(&mOwnExecutable), mNamespace(&mOwnNamespace),
      mSection(&frame_detail::checkedSection(*mOwnExecutable, mode_, sectionId_)) {
    makeStacks(0);
    if (target)
        targetStack.push_back(target);
}

StackFrame::StackFrame(ActorContext& context, std::shared_ptr<const Executable> executable_,
                       compiler::jex5::code_section_id_t sectionId_, const ObjectRef& target, const namespace_t& ns_)
    : StackFrame(context, Mode::Normal, std::move(executable_), sectionId_, target, ns_) {}

StackFrame::~StackFrame() {
    // Variables and targets first, then the evaluation stack, as a record's frame closes.
    calcStack.destroyVariables();
    forgetHeldTarget();
    targetStack.clear();
    if (mPool)
        mPool->takeBack(std::move(mStorage));
    else
        mStorage.reset();
    if (calcStack.isOpen())
        calcStack.close();
}

void StackFrame::countHeldTarget() {
    ObjectRef counted(targetStack.front());
    targetStack.front().forget();
    targetStack.front() = std::move(counted);
    mTargetUncounted = false;
}

IJEXObject& StackFrame::targetObject() const {
    JEX_ASSERT(!targetStack.empty());
    return *targetStack.back();
}

void StackFrame::variableOutOfRange(int line) const {
    const QByteArray text = toString(true).q_str().toUtf8();
    assertion_failed(__FILE__, line, "varId < mVariableStack.size()", text.constData());
}

void StackFrame::emptyCalcStack(const char* file, int line) const {
    const QByteArray text = toString(true).q_str().toUtf8();
    assertion_failed(file, line, "calcStack.size() > 0", text.constData());
}

void StackFrame::setParams(CallArguments args) { bindParamsInAnyState(args); }

void StackFrame::bindParamsInAnyState(CallArguments args) {
    const std::size_t fixed = code().param_num - (mSection->variadic ? 1 : 0);
    const std::size_t first = code().param_start;
    // Surplus arguments are dropped unless a variadic last parameter collects them; missing
    // ones leave void.
    for (std::size_t i = 0; i < std::min(args.size(), fixed); ++i)
        storeSlot(checkedIndex(variable_id_t(std::int64_t(first + i)), __LINE__), args.take(i));
    if (mSection->variadic)
        bindRestParam(args, fixed);
}

// The variadic last parameter collects the arguments beyond the `fixed` ones in a new array.
void StackFrame::bindRestParam(CallArguments args, std::size_t fixed) {
    ObjectRef rest = ctx.makeArrayObject();
    JEX_ASSERT(rest);
    const Method::Accessor store = rest->method(assignElementMethod(), -1);
    for (std::size_t i = fixed; i < args.size(); ++i) {
        std::vector<Variant> pair;
        pair.reserve(2);
        pair.emplace_back(Primitive::Integer(static_cast<long long>(i - fixed)));
        pair.emplace_back(args.take(i));
        store.invoke(std::move(pair), false);
    }
    storeSlot(checkedIndex(variable_id_t(std::int64_t(code().param_start + fixed)), __LINE__),
              Variant(std::move(rest)));
}

void StackFrame::setResult(Variant&& value) {
    if (!resultTypeResolved) {
        // Without a declared type the result type stays unspecified.
        const compiler::jex5::TypeInfo& declared = code().returnType;
        if (!declared.empty())
            resultType = declaredType(mSection->typedVariables.size(), declared);
        resultTypeResolved = true;
    }
    resultValue = resultType ? coerce(std::move(value), *resultType) : std::move(value);
}

// The actor's class manager, remembered by the engine's pool where there is one.
[[gnu::always_inline]] inline const ClassManager& StackFrame::classes() const {
    return mPool ? mPool->classManager(ctx) : ctx.classManager();
}

// Inline: a typed variable asks at its first store in each activation.
[[gnu::always_inline]] inline const DeclaredType*
StackFrame::declaredType(std::size_t site, const compiler::jex5::TypeInfo& declared) const {
    TypeSite* const sites = ctx.nameCache().typeSites(executable());
    JEX_ASSERT(sites != nullptr);
    TypeSite& remembered = sites[mSection->typeSite + site];
    if (remembered.classGeneration == classes().classGeneration() &&
        (!remembered.relative || sameNamespace(remembered.from, *mNamespace)))
        return remembered.declared;
    return resolveSite(remembered, declared);
}

const DeclaredType* StackFrame::resolveSite(TypeSite& remembered, const compiler::jex5::TypeInfo& declared) const {
    const Class& cls = classOf(declared.name(), *mNamespace);
    DeclaredType made;
    made.type = declared.isArray() ? TypeInfo::NullableArray(cls.name()) : TypeInfo::Nullable(cls.name());
    if (!declared.isArray()) {
        made.cls = &cls;
        // Only outside the compatibility mode is the actor's box of the kind of this very class.
        if (!ctx.isCompatMode())
            made.boxKind = made.type.unboxablePrimitiveType();
    }
    return rememberAtSite(remembered, declared.name().isAmbiguous(), std::move(made));
}

const DeclaredType* StackFrame::rememberAtSite(TypeSite& remembered, bool relative, DeclaredType&& made) const {
    // Resolving may have built a waiting class, which counts the generation up.
    remembered.classGeneration = classes().classGeneration();
    remembered.relative = relative;
    remembered.from = relative ? *mNamespace : namespace_t();
    remembered.declared = ctx.nameCache().keepResolution(executable(), std::move(made));
    return remembered.declared;
}

// An object of the named class, or of one derived from it, that is no array holder's view fits
// as it is and needs no re-boxing: what the estimator would find out through the class tree.
// Classes are frozen, so whether one derives from another changes only with the classes known
// by their names: the answer for the last derived class holds while the class generation stays.
inline bool StackFrame::fitsAsIs(const IJEXObject& object, const DeclaredType& type) const {
    const Class& cls = object.cls();
    return (&cls == type.cls || derivedFits(cls, type)) && object.nodeType() != NodeType::ArrayHolder;
}

bool StackFrame::derivedFits(const Class& cls, const DeclaredType& type) const {
    if (!type.cls)
        return false;
    const std::uint64_t generation = classes().classGeneration();
    if (&cls == type.derived && type.derivedGeneration == generation)
        return true;
    if (!cls.inheritsFrom(type.cls->name()))
        return false;
    type.derived = &cls;
    type.derivedGeneration = generation;
    return true;
}

Variant StackFrame::coerce(Variant&& value, const DeclaredType& type) const {
    if (const IJEXObject* object = value.object(); object && fitsAsIs(*object, type))
        return std::move(value);
    return TypeEstimator::Estimate(ctx, std::move(value), type.type, TypeEstimator::Config::None);
}

Variant StackFrame::loadRecorded(const Variable& cell) {
    if (cell.isTyped()) {
        if (__builtin_expect(cell.typedUnboxed(), false))
            boxKept(cell);
    } else if (const VariableRecord* record = cell.variableRecord()) {
        if (record->boundVariant)
            return *record->boundVariant;
        if (record->boundStrong)
            return record->boundStrong->to_variant();
    }
    return cell.ownValue();
}

// The object is made as the coercion of the stored value would have made it, and is the
// variable's value from then on, so every later read sees the same object.
void StackFrame::boxKept(const Variable& cell) {
    // The cell is one of a frame's variables, never a constant object; only how it holds
    // its value changes.
    Variable& typed = const_cast<Variable&>(cell);
    const DeclaredType& type = *typed.typedType();
    Variant& held = typed.ownValue();
    held = Variant(held.toReference(type.cls->context(), type.type));
    typed.setTyped(&type, false);
}

// Nothing is written when the value does not fit (or its class is missing).
void StackFrame::storeRecorded(std::size_t index, Variant&& value) {
    Variable& cell = mVariableStack[index];
    if (__builtin_expect(cell.isTyped(), true)) {
        const DeclaredType* type = cell.typedType();
        if (!type)
            type = resolveTyped(index);
        if (const IJEXObject* object = value.object(); object && fitsAsIs(*object, *type)) {
            cell.ownValue() = std::move(value);
            cell.setTyped(type, false);
            return;
        }
        storeConverted(cell, *type, std::move(value));
        return;
    }
    const VariableRecord* record = cell.variableRecord();
    JEX_ASSERT(record != nullptr);
    writeSlot(cell, *record, record->declared ? coerce(std::move(value), *record->declared) : std::move(value));
}

void StackFrame::storeConverted(Variable& cell, const DeclaredType& type, Variant&& value) {
    // A primitive stored in a variable of a value class is kept as the value its object would
    // hold; void and null are never boxed.
    const Primitive::Type kind = type.boxKind;
    if (kind != Primitive::Type::Void && value.isPrimitive() && !value.getPrimitive().isVoid() &&
        !value.getPrimitive().isNull()) {
        cell.ownValue() = variant_detail::boxedValue(std::move(value).getPrimitive(), kind);
        cell.setTyped(&type, true);
        return;
    }
    cell.ownValue() = TypeEstimator::Estimate(ctx, std::move(value), type.type, TypeEstimator::Config::None);
    cell.setTyped(&type, false);
}

void StackFrame::writeSlot(Variable& cell, const VariableRecord& record, Variant&& value) {
    if (record.boundVariant)
        *record.boundVariant = std::move(value);
    else if (record.boundStrong)
        *record.boundStrong = StrongVariant(record.strongOwner, std::move(value));
    else
        cell.ownValue() = std::move(value);
}

const DeclaredType* StackFrame::variableType(std::size_t index) {
    const Variable& cell = mVariableStack[index];
    if (!cell.isTyped()) {
        const VariableRecord* record = cell.variableRecord();
        return record ? record->declared : nullptr;
    }
    if (const DeclaredType* known = cell.typedType())
        return known;
    return resolveTyped(index);
}

// A failing resolution leaves the type unresolved.
const DeclaredType* StackFrame::resolveTyped(std::size_t index) {
    Variable& cell = mVariableStack[index];
    const std::vector<std::uint32_t>& typed = mSection->typedVariables;
    const auto site = std::lower_bound(typed.begin(), typed.end(), static_cast<std::uint32_t>(index));
    JEX_ASSERT(site != typed.end() && *site == index);
    const DeclaredType* type =
        declaredType(static_cast<std::size_t>(site - typed.begin()), code().all_vars[index].type);
    cell.setTyped(type, false);
    return type;
}

StackFrame::VariableRecord& StackFrame::recordOf(std::size_t index) {
    Variable& cell = mVariableStack[index];
    if (VariableRecord* record = cell.variableRecord())
        return *record;
    // A typed cell's type is resolved before it becomes a variable cell; a value cell's
    // variable declares none.
    const DeclaredType* type = variableType(index);
    cell.makeVariableRecord();
    cell.variableRecord()->declared = type;
    return *cell.variableRecord();
}

// A bound value takes the variable's declared type where it lies; one without a declared type
// stays as it is, so nothing is written back.
void StackFrame::convertBoundValue(std::size_t index) {
    const VariableRecord* record = mVariableStack[index].variableRecord();
    if (record && record->declared)
        storeSlot(index, loadSlot(mVariableStack[index]));
}

void StackFrame::storeVariableRef(variable_id_t id, Variant* bound) {
    const std::size_t index = checkedIndex(id, __LINE__);
    VariableRecord& record = recordOf(index);
    mVariableStack[index].ownValue() = Variant();
    record.boundVariant = bound;
    record.strongOwner = Handle::Id();
    record.boundStrong = nullptr;
    convertBoundValue(index);
}

void StackFrame::storeVariableRef(variable_id_t id, Handle::Id owner, StrongVariant* bound) {
    const std::size_t index = checkedIndex(id, __LINE__);
    VariableRecord& record = recordOf(index);
    mVariableStack[index].ownValue() = Variant();
    record.boundVariant = nullptr;
    record.strongOwner = owner;
    record.boundStrong = bound;
    convertBoundValue(index);
}

void StackFrame::bindPropertyValues(const std::vector<symbol_t>& keys, IJEXObject* holder) {
    const Bytecode::CodeSection& section = code();
    if (section.type != Bytecode::SectionType::Getter && section.type != Bytecode::SectionType::Setter)
        return;
    objects::builtin::SimpleObject* const object = holder ? asSimpleObject(holder) : nullptr;
    if (!object)
        return;
    // The keys were made from this section's own list of captured variables.
    JEX_ASSERT(keys.size() == section.captured_num);
    for (std::uint32_t k = 0; k < section.captured_num; ++k) {
        const variable_id_t id(std::int64_t(section.captured_start) + k);
        checkedIndex(id, __LINE__); // before the object makes a slot for the key
        storeVariableRef(id, object->handleId(), object->specialValueSlot(keys[k]));
    }
}

TypeInfo StackFrame::getVariableType(variable_id_t id) {
    const auto index = static_cast<std::uint64_t>(id.id());
    if (index >= mVariableStack.size())
        return TypeInfo::Unspecified();
    const DeclaredType* type = variableType(static_cast<std::size_t>(index));
    return type ? type->type : TypeInfo::Unspecified();
}

TypeInfo StackFrame::resolvVariableType(const compiler::jex5::TypeInfo& declared, const namespace_t& from) const {
    if (declared.empty())
        return TypeInfo::Unspecified();
    const qname_t& name = classOf(declared.name(), from).name();
    return declared.isArray() ? TypeInfo::NullableArray(name) : TypeInfo::Nullable(name);
}

// An ambiguous (relative) name is resolved from the namespace and the using-declarations in
// force; any other name is absolute.
const Class& StackFrame::classOf(const compiler::jex5::qname_id_t& name, const namespace_t& from) const {
    return name.isAmbiguous() ? ctx.classManager().get(name.to_qname(), from) : ctx.classManager().get(name.to_qname());
}

const Class& StackFrame::getClassFromOperand(const compiler::jex5::qname_id_t& name) const {
    return classOf(name, *mNamespace);
}

// Held as a declared type's resolution is: decoding the name and looking it up cost more than
// the rest of a `new` of a small object.
const Class& StackFrame::getClassFromOperand(std::uint32_t site, const binary_t& name) const {
    TypeSite* const sites = ctx.nameCache().typeSites(executable());
    JEX_ASSERT(sites != nullptr);
    TypeSite& remembered = sites[site];
    if (remembered.classGeneration == classes().classGeneration() &&
        (!remembered.relative || sameNamespace(remembered.from, *mNamespace)))
        return *remembered.declared->cls;
    const auto qname = compiler::jex5::qname_id_t::fromBinary(src().symbols, name);
    DeclaredType made;
    made.cls = &getClassFromOperand(qname);
    return *rememberAtSite(remembered, qname.isAmbiguous(), std::move(made))->cls;
}

Variant* StackFrame::findSpecialConstant(const symbol_t& name) {
    if (!hasSpecialConstants())
        return nullptr;
    auto& constants = mRare->specialConstants.get();
    const auto found = constants.find(name);
    return found == constants.end() ? nullptr : &found->second;
}

const std::unordered_set<std::int64_t>& StackFrame::getVisibleVariables() const noexcept {
    static const std::unordered_set<std::int64_t> none;
    const auto* ids = mRare ? mRare->visibleVariables.find() : nullptr;
    return ids ? *ids : none;
}

void StackFrame::selectVisibleVariableSet(std::int64_t index) {
    Rare& held = rare();
    if (held.visibleSetIndex == index)
        return;
    std::unordered_set<std::int64_t>& ids = held.visibleVariables.get();
    ids.clear();
    for (const compiler::jex5::variable_id_t& id : code().visibleVarSets[static_cast<std::size_t>(index)])
        ids.insert(id.id());
    held.visibleSetIndex = index;
}

std::optional<StackFrame::variable_id_t> StackFrame::findVisibleVariable(const symbol_t& name) const {
    const auto& vars = code().all_vars;
    for (std::int64_t id : getVisibleVariables()) {
        if (id >= 0 && static_cast<std::uint64_t>(id) < vars.size() && vars[static_cast<std::size_t>(id)].name == name)
            return variable_id_t(id);
    }
    return std::nullopt;
}

bool StackFrame::isReferencedHandle(const Handle::Id& handle) const {
    for (const Variable& cell : mVariableStack) {
        const Handle::Id held = referencedHandle(cell);
        if (!held.empty() && held.id() == handle.id())
            return true;
    }
    for (std::size_t i = 0; i < targetStack.size(); ++i) {
        const ObjectRef& target = targetStack[i];
        if (!target.empty() && target.handleId().id() == handle.id())
            return true;
    }
    return false;
}

void StackFrame::markStackSizeForDebug(std::int64_t key) {
    const std::size_t curTargetStackSize = targetStack.size();
    if (curTargetStackSize < 1) {
        const QByteArray text = toString(true).q_str().toUtf8();
        assertion_failed(__FILE__, __LINE__, "curTargetStackSize >= 1", text.constData());
    }
    rare().debugStackMarks[key] = {calcStack.size(), curTargetStackSize};
}

void StackFrame::checkStackSizeForDebug(std::int64_t key) const {
    const auto* marks = mRare ? mRare->debugStackMarks.find() : nullptr;
    if (!marks)
        return;
    const auto mark = marks->find(key);
    if (mark == marks->end())
        return;
    auto check = [&](std::size_t current, std::size_t expected, const char* expr, int line) {
        if (current == expected)
            return;
        const QByteArray text = (toString(true).q_str() + QStringLiteral(" Serial=%1 Size=%2 (expect %3)")
                                                               .arg(key)
                                                               .arg(current)
                                                               .arg(expected))
                                    .toUtf8();
        assertion_failed(__FILE__, line, expr, text.constData());
    };
    check(calcStack.size(), mark->second.first, "curCalcStackSize == prevCalcStackSize", __LINE__);
    check(targetStack.size(), mark->second.second, "curTargetStackSize == prevTargetStackSize", __LINE__);
}

void StackFrame::setCaption(const string_t& text) {
    caption = text;
    captionFunction = nullptr;
    captionData = nullptr;
}

string_t StackFrame::makeCaption() const {
    if (caption)
        return *caption;
    if (captionFunction)
        return captionFunction(captionData);
    return string_t();
}

StackDigest StackFrame::toDigest(StackDigestOption option) const {
    StackDigest digest(*mExecutable);
    digest.frameId = frameId.id();
    digest.sectionId = sectionId.id();
    digest.pc = pc == 0 ? 0 : pc - 1;
    digest.caption = makeCaption();
    // The text of a frame is part of broken-invariant messages; a frame without a target
    // gives a zero handle rather than failing a second time while the first is reported.
    if (!targetStack.empty())
        digest.target = targetStack.back().handleId();
    digest.sourceLocation = sourceLocation();
    const auto& instructions = code().instructions;
    if (digest.sourceLocation.empty() && digest.pc < instructions.size())
        digest.sourceLocation = instructions[digest.pc].position();
    if (!digest.sourceLocation.empty())
        digest.position = src().location(digest.sourceLocation);

    // Script code that runs while a value is printed may ask for digests itself; only the
    // outermost digest collects variables, so the nesting stays shallow.
    const bool nested = ctx.isStackDigestMode();
    ctx.enterStackDigestMode();
    struct Leave {
        const ActorContext& context;
        ~Leave() { context.leaveStackDigestMode(); }
    } leave{ctx};
    if ((static_cast<std::uint32_t>(option) & static_cast<std::uint32_t>(StackDigestOption::WithVariables)) != 0 &&
        !nested) {
        const auto& all_vars = code().all_vars;
        JEX_ASSERT(all_vars.size() == mVariableStack.size());
        digest.variables.reserve(all_vars.size());
        for (std::size_t i = 0; i < all_vars.size(); ++i)
            digest.variables.push_back({false, all_vars[i].name, VariantDigest::fromVariant(loadSlot(mVariableStack[i]))});
        for (const std::int64_t id : getVisibleVariables())
            if (id >= 0 && static_cast<std::uint64_t>(id) < digest.variables.size())
                digest.variables[static_cast<std::size_t>(id)].visible = true;
    }
    return digest;
}

string_t StackFrame::toString(bool withSection) const {
    return toDigest(StackDigestOption::Simple).toString(withSection);
}

} // namespace jex::vm
