// The behaviour of the array: its element operations, the script members and its layer of
// cloning.

#include <jex_core/objects/array_object.h>

#include "text_sort_order.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/objects/builtin_integer_range_iterator_object.h>
#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>
#include <jex/types/primitive.h>
#include <jex/types/strings.h>
#include <jex/types/text_excerpt.h>
#include <jex/types/vector_growth.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace jex::objects::core {

namespace {

const symbol_t& subscriptSetName() { return symbol_t::fromStringLiteral(u"[]=", 3); }

string_t textOf(const StrongVariant& element) {
    return element.isPrimitive() ? element.getPrimitive().toString() : element.to_variant().toString();
}

// The joined text of elements that are texts alone, made at its full length at once with the
// parts copied in: no append's checks and growth per part. False, with nothing made, when an
// element is no text or the joined text would be too long for one.
bool joinTexts(const std::vector<StrongVariant>& elements, const string_t& separator, string_t& joined) {
    const std::size_t count = elements.size();
    std::size_t length = count == 0 ? 0 : separator.size() * (count - 1);
    for (const StrongVariant& element : elements) {
        if (!element.isPrimitive() || !element.getPrimitive().isString())
            return false;
        length += element.getPrimitive().getString().size();
    }
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    if (length == 0) {
        joined = string_t();
        return true;
    }
    QString text(static_cast<int>(length), Qt::Uninitialized);
    QChar* out = text.data();
    const QString& between = separator.q_str();
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            out = std::copy_n(between.constData(), between.size(), out);
        const QString& part = elements[i].getPrimitive().getString().q_str();
        out = std::copy_n(part.constData(), part.size(), out);
    }
    joined = string_t(std::move(text));
    return true;
}

// Appends a text to a sort's buffer of texts.
void appendUnits(std::u16string& units, const string_t& text) { units.append(text.c_str(), text.size()); }
void appendUnits(std::string& units, const std::string& text) { units.append(text); }

// The positions of the values in sorted order: native string arrays compare bytes, the
// others UTF-16 units.
template <typename Values, typename Value>
std::vector<std::size_t> sortOrder(const Values& values, bool native, Value value) {
    if (native)
        return textSortOrder<char>(values.size(), [&](std::size_t i, std::string& units) {
            appendUnits(units, value(values[i]).toNativeString());
        });
    return textSortOrder<char16_t>(values.size(), [&](std::size_t i, std::u16string& units) {
        const auto& v = value(values[i]);
        if (v.isString()) {
            appendUnits(units, v.getString());
        } else if (v.isInteger()) {
            // The common array of numbers: its digits go in without a text made per value.
            char16_t digits[24];
            units.append(strings::decimalUnits(v.getInteger(), digits));
        } else {
            appendUnits(units, v.toString());
        }
    });
}

// Puts at each place p the element that stood at order[p], in place, one cycle of the
// permutation at a time: a sorted copy would take as much new memory as the array. `order` is
// used up (each place is marked as done).
void moveToOrder(std::vector<StrongVariant>& elements, std::vector<std::size_t>& order) noexcept {
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        StrongVariant held = std::move(elements[start]);
        std::size_t at = start;
        for (;;) {
            const std::size_t from = order[at];
            order[at] = at;
            if (from == start) {
                elements[at] = std::move(held);
                break;
            }
            elements[at] = std::move(elements[from]);
            at = from;
        }
    }
}

} // namespace

ArrayObject::ArrayObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

ArrayObject::~ArrayObject() = default;

Variant ArrayObject::getArrayElement(std::int64_t index) const {
    if (!hasArrayElement(index))
        return Variant();
    return mArrayElements[static_cast<std::size_t>(index)].to_variant();
}

bool ArrayObject::hasArrayElement(std::int64_t index) const {
    return index >= 0 && static_cast<std::uint64_t>(index) < mArrayElements.size();
}

void ArrayObject::setArrayElement(std::int64_t key, Variant&& value) {
    if (key < 0)
        throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
    const auto index = static_cast<std::size_t>(key);
    StrongVariant stored = makeStrong(std::move(value));
    if (index >= mArrayElements.size()) {
        // An index no memory can reach leaves the array as it was.
        try {
            mArrayElements.resize(index + 1);
        } catch (const std::bad_alloc&) {
            throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
        } catch (const std::length_error&) {
            throw exceptions::SYS::ArrayAccess_IndexOutOfBounds();
        }
    }
    JEX_ASSERT(index < mArrayElements.size());
    mArrayElements[index] = std::move(stored);
}

void ArrayObject::removeArrayElement(std::int64_t index) {
    if (!hasArrayElement(index))
        return;
    // The element goes only after the list is consistent again.
    StrongVariant removed = std::move(mArrayElements[static_cast<std::size_t>(index)]);
    mArrayElements.erase(mArrayElements.begin() + static_cast<std::ptrdiff_t>(index));
}

string_t ArrayObject::toHRString() { return toHRExcerpt(TextExcerpt::kWhole); }

string_t ArrayObject::toHRExcerpt(int characters) {
    // An array met again inside its own elements is shown, not walked again.
    if (mInHRString)
        return string_t(u"[...]");
    const ExcerptLevel level;
    if (level.elided(characters))
        return string_t(u"[...]");
    context().throwCppStackOverflowIfNeeded();
    mInHRString = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{mInHRString};
    TextExcerpt text(characters);
    text.append(u"[");
    // By position: an element's text may run script code that changes this array.
    for (std::size_t i = 0; i < mArrayElements.size() && !text.full(); ++i) {
        if (i != 0)
            text.append(u", ");
        text.append(mArrayElements[i].to_variant().toHRExcerpt(text.room()).q_str());
    }
    text.append(u"]");
    return string_t(text.text());
}

void ArrayObject::onCloning(IJEXObject& target) const {
    Object::onCloning(target);
    auto* clone = dynamic_cast<ArrayObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of an Array is an Array");
    copyElements(*this, *clone);
}

void ArrayObject::checkWritable() const {
    if (mFrozen)
        throw exceptions::SYS::ArrayAccess_ModifyReadOnlyArray();
}

void ArrayObject::copyElements(const ArrayObject& source, ArrayObject& target) {
    std::vector<StrongVariant> copies;
    copies.reserve(source.mArrayElements.size());
    for (const StrongVariant& element : source.mArrayElements)
        copies.push_back(target.makeStrong(element.to_variant()));
    // The replaced elements are released after the target holds its new ones.
    target.mArrayElements.swap(copies);
}

string_t ArrayObject::join(const string_t& separator) const {
    string_t text;
    if (joinTexts(mArrayElements, separator, text))
        return text;
    // Re-read the size each time: an object element's text may come from script code.
    for (std::size_t i = 0; i < mArrayElements.size(); ++i) {
        if (i != 0)
            text += separator;
        // A text element is appended where it lies, without the copy that textOf makes.
        const StrongVariant& element = mArrayElements[i];
        if (element.isPrimitive() && element.getPrimitive().isString())
            text += element.getPrimitive().getString();
        else
            text += textOf(element);
    }
    return text;
}

Variant ArrayObject::constructor(std::vector<Variant>&& args) {
    std::vector<StrongVariant> elements;
    if (args.size() == 1 && args.front().isInteger()) {
        const long long length = args.front().getInteger();
        if (length < 0)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        try {
            elements.resize(static_cast<std::size_t>(length));
        } catch (const std::bad_alloc&) {
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        } catch (const std::length_error&) {
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        }
    } else {
        elements.reserve(args.size());
        for (Variant& item : args)
            elements.push_back(makeStrong(std::move(item)));
    }
    mArrayElements.swap(elements);
    return Variant();
}

Variant ArrayObject::fncToString(std::vector<Variant>&&) const {
    return Variant(Primitive::String(join(string_t(u","))));
}

Variant ArrayObject::fncJoin(std::vector<Variant>&& args) const {
    const string_t separator = args.empty() ? string_t(u",") : args.front().toString();
    return Variant(Primitive::String(join(separator)));
}

Variant ArrayObject::fncReverse(std::vector<Variant>&&) {
    checkWritable();
    std::reverse(mArrayElements.begin(), mArrayElements.end());
    return Variant();
}

Variant ArrayObject::fncSort(std::vector<Variant>&&) {
    checkWritable();
    const bool native = subType() == Primitive::Type::NativeString;
    const bool primitivesOnly = std::all_of(mArrayElements.begin(), mArrayElements.end(),
                                            [](const StrongVariant& element) { return element.isPrimitive(); });
    if (primitivesOnly) {
        // No script code runs for a primitive's text: the elements move straight to their places.
        std::vector<std::size_t> order =
            sortOrder(mArrayElements, native, [](const StrongVariant& e) -> const Primitive& { return e.getPrimitive(); });
        moveToOrder(mArrayElements, order);
        return Variant();
    }
    // The texts are made from a copy of the values: an object's text may come from script
    // code, which must not see a half-sorted list nor pull elements away under the sort.
    std::vector<Variant> values;
    values.reserve(mArrayElements.size());
    for (const StrongVariant& element : mArrayElements)
        values.push_back(element.to_variant());
    const std::vector<std::size_t> order = sortOrder(values, native, [](const Variant& v) -> const Variant& { return v; });
    std::vector<StrongVariant> sorted;
    sorted.reserve(mArrayElements.size());
    for (const std::size_t index : order)
        sorted.push_back(makeStrong(std::move(values[index])));
    mArrayElements.swap(sorted);
    return Variant();
}

Variant ArrayObject::fncErase(std::vector<Variant>&& args) {
    checkWritable();
    if (!args.empty()) {
        removeArrayElement(args.front().toInteger());
        return Variant();
    }
    std::vector<StrongVariant> removed;
    removed.swap(mArrayElements);
    return Variant();
}

Variant ArrayObject::fncPush(vm::CallArguments args) {
    checkWritable();
    // Room for all of them first, growing geometrically: a push per element stays amortised
    // constant, and no push is left half done by a failed allocation.
    const std::size_t needed = mArrayElements.size() + args.size();
    if (needed > mArrayElements.capacity())
        mArrayElements.reserve(grownCapacity(mArrayElements.capacity(), needed));
    // Each value is stored in its place, as makeStrong would store it, without a moved temporary.
    const Handle::Id holder = handleId();
    for (std::size_t i = 0; i < args.size(); ++i)
        mArrayElements.emplace_back(holder, args.take(i));
    return Variant(Primitive::Integer(static_cast<long long>(mArrayElements.size())));
}

Variant ArrayObject::fncPop(std::vector<Variant>&&) {
    checkWritable();
    if (mArrayElements.empty())
        return Variant(Primitive::Null());
    Variant last = mArrayElements.back().to_variant();
    StrongVariant removed = std::move(mArrayElements.back());
    mArrayElements.pop_back();
    return last;
}

Variant ArrayObject::fncSubscGet(vm::CallArguments args) const {
    return getArrayElement(args[0].toInteger());
}

Variant ArrayObject::fncInputOperatorArray(std::vector<Variant>&& args) {
    auto* source = dynamic_cast<ArrayObject*>(args.front().object());
    if (!source)
        return Object::fncInputOperator(std::move(args));
    if (source != this)
        copyElements(*source, *this);
    return Variant(Reference::Local<IJEXObject>(self()));
}

Variant ArrayObject::fncOutputOperatorArray(std::vector<Variant>&& args) const {
    auto* destination = dynamic_cast<ArrayObject*>(args.front().object());
    if (!destination)
        return Object::fncOutputOperator(std::move(args));
    if (destination != this)
        copyElements(*this, *destination);
    return Variant(Reference::Local<IJEXObject>(self()));
}

Variant ArrayObject::fncSubscSet(vm::CallArguments args) {
    checkWritable();
    setArrayElement(args[0].toInteger(), args.take(1));
    return Variant();
}

Variant ArrayObject::fncFreeze(std::vector<Variant>&&) {
    mFrozen = true;
    hideMethod(subscriptSetName());
    return Variant();
}

Variant ArrayObject::fncCreateIterator(std::vector<Variant>&&) const {
    return Variant(Reference::Local<IJEXObject>(Reference::Local<builtin::IntegerRangeIteratorObject>::make(
        context(), Reference::Local<IJEXObject>(self()), 0, static_cast<std::int64_t>(mArrayElements.size()))));
}

} // namespace jex::objects::core
