// The text value and its member operations. Positions and lengths are UTF-16 units; out-of-
// range positions give empty texts or -1, except for the two character reads.

#include <jex_core/objects/string_object.h>

#include "extras/width_conversion.h"
#include "objects/script_values.h"
#include "objects/member_names.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/property.h>

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

using size_type = string_t::size_type;

// At most `count` units from `from` (0 <= from); nothing for a count of 0 or less.
string_t unitsFrom(const string_t& text, std::int64_t from, std::int64_t count) {
    if (from >= static_cast<std::int64_t>(text.size()) || count <= 0)
        return string_t();
    return text.substr(static_cast<size_type>(from), static_cast<size_type>(count));
}

} // namespace

StringObject::StringObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : PrimitiveObject(context, cls, subType) {}

StringObject::~StringObject() = default;

Primitive StringObject::toPrimitive() const { return Primitive::String(mValue); }

void StringObject::clear() {
    mValue.clear();
    markAsDirty();
}

bool StringObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* string = dynamic_cast<const StringObject*>(&other);
    return string != nullptr && &string->cls() == &cls() && string->mValue == mValue;
}

void StringObject::onCloning(IJEXObject& target) const {
    PrimitiveObject::onCloning(target);
    static_cast<StringObject&>(target).mValue = mValue;
}

Parcel StringObject::onMarshalling() {
    Parcel parcel = PrimitiveObject::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(mValue);
    return parcel;
}

void StringObject::onUnmarshalling(Parcel& parcel) {
    PrimitiveObject::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mValue = parcel.read<string_t>();
}

void StringObject::markAsDirty() {
    notifyChange(valueName());
    notifyChange(lengthName());
}

Variant StringObject::changedTo(string_t value) {
    mValue = std::move(value);
    markAsDirty();
    return stringValue(mValue);
}

Variant StringObject::constructor(std::vector<Variant>&& args) {
    // Set without notifying: nobody observes an object under construction.
    for (Variant& arg : args)
        mValue += std::move(arg).toString();
    return Variant();
}

Variant StringObject::fncCharAt(std::vector<Variant>&& args) const {
    const std::int64_t index = args[0].toInteger();
    if (index < 0 || index >= static_cast<std::int64_t>(mValue.size()))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return stringValue(string_t(1, mValue[static_cast<size_type>(index)]));
}

Variant StringObject::fncCharCodeAt(std::vector<Variant>&& args) const {
    const std::int64_t index = args[0].toInteger();
    if (index < 0 || index >= static_cast<std::int64_t>(mValue.size()))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return integer(mValue[static_cast<size_type>(index)]);
}

Variant StringObject::fncConcat(std::vector<Variant>&& args) {
    string_t value = mValue;
    for (Variant& arg : args)
        value += std::move(arg).toString();
    return changedTo(std::move(value));
}

Variant StringObject::fncIndexOf(std::vector<Variant>&& args) const {
    const string_t find = args[0].toString();
    const std::int64_t length = static_cast<std::int64_t>(mValue.size());
    std::int64_t pos = args.size() > 1 ? int32Of(args[1]) : 0;
    if (pos < 0)
        pos += length;
    if (pos < 0 || pos + static_cast<std::int64_t>(find.size()) > length)
        return integer(-1);
    return integer(mValue->indexOf(find.q_str(), static_cast<int>(pos), Qt::CaseSensitive));
}

Variant StringObject::fncLastIndexOf(std::vector<Variant>&& args) const {
    const string_t find = args[0].toString();
    // Compared unsigned, so a negative limit lies beyond every position.
    const std::uint64_t limit =
        args.size() > 1 ? static_cast<std::uint64_t>(args[1].toInteger()) : static_cast<std::uint64_t>(mValue.size());
    std::int64_t kept = -1;
    // Each search starts one unit after the last hit, so overlapping occurrences count.
    for (int hit = mValue->indexOf(find.q_str(), 0, Qt::CaseSensitive);
         hit >= 0 && static_cast<std::uint64_t>(hit) <= limit;
         hit = mValue->indexOf(find.q_str(), hit + 1, Qt::CaseSensitive)) {
        kept = hit;
    }
    return integer(kept);
}

Variant StringObject::fncLocaleCompare(std::vector<Variant>&& args) const {
    return integer(QString::localeAwareCompare(mValue.q_str(), args[0].toQString()));
}

Variant StringObject::fncReplace(std::vector<Variant>&& args) {
    const string_t search = args[0].toString();
    if (search.empty())
        return stringValue(mValue);
    string_t value = mValue;
    value.replace_all(search, args[1].toString());
    return changedTo(std::move(value));
}

Variant StringObject::fncSlice(std::vector<Variant>&& args) const {
    const std::int64_t length = static_cast<std::int64_t>(mValue.size());
    std::int64_t start = args[0].toInteger();
    if (start < 0)
        start += length;
    const std::int64_t from = std::max<std::int64_t>(start, 0);
    const std::int64_t end = args.size() > 1 ? args[1].toInteger() : length;
    const std::int64_t to = end < 0 ? end + length : end;
    return stringValue(unitsFrom(mValue, from, to - from));
}

Variant StringObject::fncSubstring(std::vector<Variant>&& args) const {
    const std::int64_t start = args[0].toInteger();
    const std::int64_t end = args[1].toInteger();
    const std::int64_t from = std::max<std::int64_t>(std::min(start, end), 0);
    return stringValue(unitsFrom(mValue, from, std::max(start, end) - from));
}

Variant StringObject::fncLeft(std::vector<Variant>&& args) const {
    const std::int64_t len = args[0].toInteger();
    if (len < 0 || len >= static_cast<std::int64_t>(mValue.size()))
        return stringValue(mValue);
    return stringValue(mValue.substr(0, static_cast<size_type>(len)));
}

Variant StringObject::fncRight(std::vector<Variant>&& args) const {
    const std::int64_t length = static_cast<std::int64_t>(mValue.size());
    const std::int64_t len = args[0].toInteger();
    // 0 and every negative length give nothing.
    if (len <= 0)
        return stringValue(string_t());
    return stringValue(mValue.substr(static_cast<size_type>(std::max<std::int64_t>(length - len, 0))));
}

Variant StringObject::fncSplit(std::vector<Variant>&& args) const {
    const string_t separator = args[0].toString();
    // A negative limit, compared unsigned with the count, is never reached: no limit.
    const bool limited = args.size() > 1;
    const std::uint64_t limit = limited ? static_cast<std::uint64_t>(args[1].toInteger()) : 0;
    const bool unbounded = !limited || static_cast<std::int64_t>(limit) < 0;

    std::vector<string_t> pieces;
    // An empty separator is found where the piece starts without moving on: only a limit
    // ends that, so without one the value stays whole.
    if (separator.empty() && unbounded) {
        pieces.push_back(mValue);
    } else {
        size_type start = 0;
        std::uint64_t count = 0;
        for (size_type hit = mValue.find(separator, start); hit != string_t::npos;
             hit = mValue.find(separator, start)) {
            if (!unbounded && count >= limit)
                break;
            pieces.push_back(mValue.substr(start, hit - start));
            start = hit + separator.size();
            ++count;
        }
        if (unbounded || count < limit)
            pieces.push_back(mValue.substr(start));
    }

    Reference::Local<IJEXArrayHolder> array = context().makeStringArrayObject(pieces.size());
    for (std::uint64_t i = 0; i < pieces.size(); ++i)
        array->getArrayItemAt(i)->property(valueName(), -1).set(stringValue(std::move(pieces[i])), false);
    return Variant(std::move(array));
}

Variant StringObject::fncToLowerCase(std::vector<Variant>&&) { return changedTo(string_t(mValue->toLower())); }

Variant StringObject::fncToUpperCase(std::vector<Variant>&&) { return changedTo(string_t(mValue->toUpper())); }

Variant StringObject::fncToLocaleLowerCase(std::vector<Variant>&&) {
    return changedTo(string_t(context().localeManager().locale().toLower(mValue.q_str())));
}

Variant StringObject::fncToLocaleUpperCase(std::vector<Variant>&&) {
    return changedTo(string_t(context().localeManager().locale().toUpper(mValue.q_str())));
}

Variant StringObject::fncEqualsIgnoreCase(std::vector<Variant>&& args) const {
    const QLocale& locale = context().localeManager().locale();
    return Variant(Primitive::Boolean(locale.toLower(mValue.q_str()) == locale.toLower(args[0].toQString())));
}

Variant StringObject::fncTrim(std::vector<Variant>&& args) {
    const string_t chars = args.empty() ? string_t(u" \r\n\t") : args[0].toString();
    const size_type first = mValue.find_first_not_of(chars, 0);
    if (first == string_t::npos)
        return changedTo(string_t());
    const size_type last = mValue.find_last_not_of(chars, string_t::npos);
    return changedTo(mValue.substr(first, last - first + 1));
}

Variant StringObject::fncFullp(std::vector<Variant>&& args) {
    const bool flag = !args.empty() && args[0].toBoolean();
    return changedTo(toFullWidth(mValue, flag));
}

Variant StringObject::fncHalfp(std::vector<Variant>&& args) {
    const bool flag = !args.empty() && args[0].toBoolean();
    const bool ignoreHira = args.size() > 1 && args[1].toBoolean();
    return changedTo(toHalfWidth(mValue, flag, ignoreHira));
}

Variant StringObject::fncToString(std::vector<Variant>&& args) const {
    if (args.empty())
        return PrimitiveObject::fncToString(std::move(args));
    return stringValue(format(context(), args[0].toString(), mValue));
}

} // namespace jex::objects::core
