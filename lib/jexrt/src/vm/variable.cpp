#include <jexrt/vm/variable.h>

#include "pooled_arguments.h"
#include "site_admission.h"

#include "services/plain_accessor.h"

#include <jexrt/vm/stack_frame.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/context_mode.h>
#include <jexrt/runtime/property_value_observer.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/symbol.h>

#include <QTextStream>

#include <new>
#include <vector>

namespace jex::vm {

namespace {

const symbol_t& assignElementMethod() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"[]=", 3);
    return name;
}

const symbol_t& defaultPropertyName() {
    static const symbol_t& name = symbol_t::fromStringLiteral(u"<default>", 9);
    return name;
}

// A write to an object that nothing keeps is lost when the statement ends: the script's
// author hears of it in the runtime log and, as a warning, in the IDE. `what` is the text
// after the class name ("'クラス)の'x'プロパティを…" or "'クラス)のデフォルトプロパティを…").
void warnTemporaryWrite(const StackFrame& frame, IJEXObject& object, const QString& what) {
    const QString where = frame.toString(false).q_str();
    const QString cls = object.cls().name().str().q_str();
    auto runtimeLine = [&](QTextStream& s) {
        s << where << QStringLiteral(" - 一時オブジェクト('") << cls << what;
    };
    if (frame.ctx.options(ContextOptions::DebuggingEnabled))
        Log::d(LogType::Runtime, runtimeLine);
    else
        Log::v(LogType::Runtime, runtimeLine);
    Log::w(LogType::Ide, [&](QTextStream& s) {
        s << QStringLiteral("一時オブジェクト('") << cls << what << QStringLiteral("@") << where;
    });
}

// Member and element cells are made and dropped once per property read, method call or
// subscript, and a bound variable's record once per binding: their records' storage is kept for
// the next ones (a few per thread and kind; an actor runs on one thread) rather than given
// back to the heap each time.
template <typename Record>
class Records {
public:
    template <typename... Parts>
    static Record* make(Parts&&... parts) {
        Kept& kept = local();
        if (kept.count == 0)
            return new Record{std::forward<Parts>(parts)...};
        // Taken only once built: a failing copy leaves the storage kept.
        Record* record = new (kept.blocks[kept.count - 1]) Record{std::forward<Parts>(parts)...};
        --kept.count;
        return record;
    }
    static void drop(Record* record) noexcept {
        record->~Record();
        Kept& kept = local();
        if (kept.count == kKept)
            ::operator delete(record);
        else
            kept.blocks[kept.count++] = record;
    }

private:
    static constexpr std::size_t kKept = 8;
    struct Kept {
        void* blocks[kKept];
        std::size_t count = 0;
        ~Kept() {
            for (std::size_t i = 0; i < count; ++i)
                ::operator delete(blocks[i]);
        }
    };
    static Kept& local() noexcept {
        thread_local Kept kept;
        return kept;
    }
};

using PropertyRecords = Records<Variable::from_prop_item>;
using MethodRecords = Records<Variable::from_mtd_item>;
using ElementRecords = Records<Variable::from_array_item>;
using VariableRecords = Records<Variable::variable_item>;

} // namespace

Variable Variable::fromArrayElement(Variant&& value, const ObjectRef& array, const Primitive& index) {
    return Variable(Type::FromArray, std::move(value), ElementRecords::make(array, index));
}

Variable Variable::fromProperty(Variant&& value, const ObjectRef& object, const Property::Accessor& accr) {
    JEX_ASSERT(accr);
    return Variable(Type::FromProp, std::move(value), PropertyRecords::make(object, accr, PlainPlace()));
}

Variable Variable::fromProperty(Variant&& value, const ObjectRef& object, const Property::Accessor& accr,
                                PlainPlace&& plain) {
    JEX_ASSERT(accr);
    return Variable(Type::FromProp, std::move(value), PropertyRecords::make(object, accr, std::move(plain)));
}

Variable Variable::fromMethod(const ObjectRef& object, const Method::Accessor& accr) {
    JEX_ASSERT(accr);
    return Variable(Type::FromMethod, Variant(), MethodRecords::make(object, accr));
}

void Variable::makeVariableRecord() {
    JEX_ASSERT(isTyped() || (type() == Type::Value && !hasItem()));
    variable_item* record = VariableRecords::make();
    JEX_ASSERT((reinterpret_cast<std::uintptr_t>(record) & kKindMask) == 0);
    mWord = reinterpret_cast<std::uintptr_t>(record) | static_cast<std::uintptr_t>(Type::Variable);
}

Variable Variable::fromUnfound(const string_t& name, const ObjectRef& object) {
    return Variable(Type::FromUnfound, Variant(ObjectRef()), new from_unfound_item{object, name});
}

void Variable::freeRecord() noexcept {
    switch (type()) {
    case Type::FromUnfound:
        delete item<from_unfound_item>();
        break;
    case Type::FromProp:
        PropertyRecords::drop(item<from_prop_item>());
        break;
    case Type::FromMethod:
        MethodRecords::drop(item<from_mtd_item>());
        break;
    case Type::FromArray:
        ElementRecords::drop(item<from_array_item>());
        break;
    case Type::Variable:
        VariableRecords::drop(item<variable_item>());
        break;
    case Type::Typed: // refers to its type without owning it
    case Type::TypedUnboxed:
    case Type::Value:
        break;
    }
    clearItem();
}

const Variable::ObjectRef& Variable::arrayFrom() const {
    JEX_ASSERT(isFromArray() && item<from_array_item>());
    return item<from_array_item>()->array;
}

const Primitive& Variable::arrayIndex() const {
    JEX_ASSERT(isFromArray() && item<from_array_item>());
    return item<from_array_item>()->index;
}

const Variable::ObjectRef& Variable::propFrom() const {
    JEX_ASSERT(isFromProp() && item<from_prop_item>());
    return item<from_prop_item>()->from;
}

Property::Accessor& Variable::propAccr() {
    JEX_ASSERT(isFromProp() && item<from_prop_item>());
    return item<from_prop_item>()->accr;
}

const Property::Accessor& Variable::propAccr() const {
    JEX_ASSERT(isFromProp() && item<from_prop_item>());
    return item<from_prop_item>()->accr;
}

const symbol_t& Variable::propName() const {
    JEX_ASSERT(isFromProp() && item<from_prop_item>());
    return item<from_prop_item>()->accr.spec().name();
}

const Variable::ObjectRef& Variable::mtdFrom() const {
    JEX_ASSERT(isFromMethod() && item<from_mtd_item>());
    return item<from_mtd_item>()->from;
}

Method::Accessor& Variable::mtdAccr() {
    JEX_ASSERT(isFromMethod() && item<from_mtd_item>());
    return item<from_mtd_item>()->accr;
}

const Method::Accessor& Variable::mtdAccr() const {
    JEX_ASSERT(isFromMethod() && item<from_mtd_item>());
    return item<from_mtd_item>()->accr;
}

const symbol_t& Variable::mtdName() const {
    JEX_ASSERT(isFromMethod() && item<from_mtd_item>());
    return item<from_mtd_item>()->accr.spec().name();
}

const string_t& Variable::unfoundName() const {
    JEX_ASSERT(isFromUnfound() && item<from_unfound_item>());
    return item<from_unfound_item>()->name;
}

bool Variable::isNullReference() const {
    return type() == Type::FromMethod ? false : mValue.isNullReference();
}

bool Variable::isPrimitive() const {
    return type() == Type::FromMethod ? false : mValue.isPrimitive();
}

bool Variable::isReference() const {
    return type() == Type::FromMethod ? true : mValue.isReference();
}

// Reading a method as a value makes a callable object bound to the cell's object. The
// builtin method-reference objects do not exist yet, so such a read is refused with the
// error of a method that cannot be called as an object.
Variant Variable::methodReference() const {
    // A method read as a value becomes a callable object bound to the object it came from.
    const Method::Accessor& accessor = mtdAccr();
    ActorContext& context = mtdFrom() ? mtdFrom()->context() : accessor.cls().context();
    return Variant(objects::builtin::MethodReference::create(context, mtdFrom(), accessor));
}

Variant Variable::to_variant() const {
    return type() == Type::FromMethod ? methodReference() : mValue;
}

Variable Variable::clone() const {
    switch (type()) {
    case Type::Value:
        return Variable(mValue);
    case Type::FromUnfound:
        return fromUnfound(unfoundName(), item<from_unfound_item>() ? item<from_unfound_item>()->from : ObjectRef());
    case Type::FromProp:
        return fromProperty(Variant(mValue), propFrom(), propAccr(), PlainPlace(item<from_prop_item>()->plain));
    case Type::FromMethod:
        return fromMethod(mtdFrom(), mtdAccr());
    case Type::FromArray:
        return fromArrayElement(Variant(mValue), arrayFrom(), arrayIndex());
    case Type::Variable: // a frame's variable is never copied as a cell
    case Type::Typed:
    case Type::TypedUnboxed:
        break;
    }
    JEX_ASSERT(false);
    return Variable();
}

void Variable::assignValue(ActorContext& context, const StackFrame& frame, Variant&& value) {
    // A direct assignment ends a reflect binding of the same property, even when the write
    // then fails.
    if (type() == Type::FromProp) {
        const Property::Accessor& accr = propAccr();
        IJEXObject* object = propFrom().get();
        if (object && object->isTemporaryObject())
            warnTemporaryWrite(frame, *object,
                               QStringLiteral("'クラス)の'") + accr.spec().name().str().q_str() +
                                   QStringLiteral("'プロパティを変更しました。変更結果は反映されません。"));
        if (accr && context.pvo().reflectCount() != 0)
            context.pvo().removeReflect(reflect::Key(object, accr.spec().name()));
        // Where the name site found the property's own variable: written as the setter would
        // write it when nothing could see its frame and the accessor adds nothing.
        const PlainPlace& plain = item<from_prop_item>()->plain;
        if (plain.slot && plain.erasures == objects::builtin::SimpleObject::valueErasures() &&
            plain.changes == context.nameCache().changeCount() && plain_accessor::writesInPlace(context, accr)) {
            *plain.slot = StrongVariant(plain.holder, std::move(value));
            return;
        }
        accr.set(std::move(value), false);
        return;
    }
    if (type() == Type::FromArray) {
        IJEXObject* array = arrayFrom().get();
        JEX_ASSERT(array != nullptr);
        assignElement(context, frame, std::move(value), array->method(assignElementMethod(), -1));
        return;
    }
    assignOther(context, frame, std::move(value));
}

void Variable::assignElement(ActorContext& context, const StackFrame& frame, Variant&& value,
                             const Method::Accessor& store) {
    JEX_ASSERT(type() == Type::FromArray);
    if (store) {
        writeElement(frame, store, arrayIndex(), std::move(value));
        return;
    }
    assignOther(context, frame, std::move(value));
}

void Variable::writeElement(const StackFrame& frame, const Method::Accessor& store, const Primitive& index,
                            Variant&& value, NameSite* site) {
    Variant values[2] = {Variant(index), std::move(value)};
    Variant ignored;
    invokeRegisteredWith(store, SiteAdmission{frame.ctx, site}, frame.pool(), values, 2, ignored);
}

void Variable::assignOther(ActorContext& context, const StackFrame& frame, Variant&& value) {
    if (isNullReference()) {
        if (type() == Type::FromUnfound)
            throw exceptions::SYS::Script_AssignToNullReference(unfoundName());
        throw exceptions::SYS::Script_AssignToNullReference();
    }
    if (isPrimitive())
        throw exceptions::SYS::Internal_IllegalAssignOperation(string_t(u"Set"));
    writeDefaultProperty(context, frame, std::move(value));
}

void Variable::writeDefaultProperty(ActorContext& context, const StackFrame& frame, Variant&& value) {
    const Variant target = to_variant();
    IJEXObject* object = target.object();
    JEX_ASSERT(object != nullptr);
    if (object->isTemporaryObject())
        warnTemporaryWrite(frame, *object,
                           QStringLiteral("'クラス)のデフォルトプロパティを変更しました。変更結果は反映されません。"));
    context.pvo().removeReflect(reflect::Key(object, defaultPropertyName()));
    object->property(defaultPropertyName(), -1).set(std::move(value), false);
}

} // namespace jex::vm
