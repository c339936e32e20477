// The 8-bit text value and its member operations. Byte positions clamp and give empty texts
// or -1, except for the three byte reads; character units come from extras/native_text.

#include <jex_core/objects/native_string_object.h>

#include "extras/native_text.h"
#include "extras/native_width_conversion.h"
#include "objects/script_values.h"
#include "objects/member_names.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/locale_manager.h>
#include <jexrt/runtime/property.h>

#include <jex/types/assert.h>
#include <jex/types/mbcs.h>
#include <jex/types/strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace jex::objects::core {

namespace {

bool isLead(char byte) { return Mbcs::ismbblead(static_cast<unsigned char>(byte)) != 0; }

// The bytes before the first NUL byte: what the code page's string functions see.
std::size_t terminatedLength(const std::string& text) { return std::strlen(text.c_str()); }

// At most `count` bytes from `from` (0 <= from); nothing for a count of 0 or less.
std::string bytesFrom(const std::string& text, std::int64_t from, std::int64_t count) {
    if (from >= static_cast<std::int64_t>(text.size()) || count <= 0)
        return std::string();
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

bool caseTwins(unsigned char a, unsigned char b) {
    const auto upper = [](unsigned char c) { return c >= 'A' && c <= 'Z'; };
    return (upper(a) && b == a + 32) || (upper(b) && a == b + 32);
}

} // namespace

NativeStringObject::NativeStringObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : PrimitiveObject(context, cls, subType) {
    Mbcs::initialize(context.localeManager().locale());
}

NativeStringObject::~NativeStringObject() = default;

Primitive NativeStringObject::toPrimitive() const { return Primitive::NativeString(mValue); }

void NativeStringObject::clear() {
    mValue.clear();
    markAsDirty();
}

bool NativeStringObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* text = dynamic_cast<const NativeStringObject*>(&other);
    return text != nullptr && &text->cls() == &cls() && text->mValue == mValue;
}

void NativeStringObject::onCloning(IJEXObject& target) const {
    PrimitiveObject::onCloning(target);
    if (&target == this)
        return;
    auto* clone = dynamic_cast<NativeStringObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a NativeString is a NativeString");
    clone->mValue = mValue;
}

Parcel NativeStringObject::onMarshalling() {
    Parcel parcel = PrimitiveObject::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(mValue);
    return parcel;
}

void NativeStringObject::onUnmarshalling(Parcel& parcel) {
    PrimitiveObject::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mValue = parcel.read<std::string>();
}

void NativeStringObject::markAsDirty() {
    notifyChange(valueName());
    notifyChange(lengthName());
}

Variant NativeStringObject::changedTo(std::string value) {
    mValue = std::move(value);
    markAsDirty();
    return native(mValue);
}

unsigned char NativeStringObject::byteAt(const Variant& index) const {
    const std::int64_t at = index.toInteger();
    if (at < 0 || at >= static_cast<std::int64_t>(mValue.size()))
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return static_cast<unsigned char>(mValue[static_cast<std::size_t>(at)]);
}

Variant NativeStringObject::constructor(std::vector<Variant>&& args) {
    // Set without notifying: nobody observes an object under construction.
    for (Variant& arg : args)
        mValue += std::move(arg).toNativeString();
    return Variant();
}

Variant NativeStringObject::fncCharAt(std::vector<Variant>&& args) const {
    return native(std::string(1, static_cast<char>(byteAt(args[0]))));
}

Variant NativeStringObject::fncCharCodeAt(std::vector<Variant>&& args) const { return integer(byteAt(args[0])); }

Variant NativeStringObject::fncIsLeadByte(std::vector<Variant>&& args) const {
    return Variant(Primitive::Boolean(Mbcs::ismbblead(byteAt(args[0])) != 0));
}

Variant NativeStringObject::fncConcat(std::vector<Variant>&& args) {
    std::string value = mValue;
    for (Variant& arg : args)
        value += std::move(arg).toNativeString();
    return changedTo(std::move(value));
}

Variant NativeStringObject::fncIndexOf(std::vector<Variant>&& args) const {
    const std::string find = args[0].toNativeString();
    const std::int64_t pos = args.size() > 1 ? std::max<std::int64_t>(int32Of(args[1]), 0) : 0;
    if (mValue.empty() || find.empty() || pos >= static_cast<std::int64_t>(mValue.size()))
        return integer(-1);
    const std::size_t hit = mValue.find(find, static_cast<std::size_t>(pos));
    return integer(hit == std::string::npos ? -1 : static_cast<std::int64_t>(hit));
}

Variant NativeStringObject::fncLastIndexOf(std::vector<Variant>&& args) const {
    const std::string find = args[0].toNativeString();
    const std::int64_t pos = args.size() > 1 ? std::max<std::int64_t>(args[1].toInteger(), 0)
                                             : static_cast<std::int64_t>(mValue.size()) - 1;
    if (mValue.empty() || find.empty())
        return integer(-1);
    const std::size_t hit = mValue.rfind(find, static_cast<std::size_t>(pos));
    return integer(hit == std::string::npos ? -1 : static_cast<std::int64_t>(hit));
}

Variant NativeStringObject::fncLocaleCompare(std::vector<Variant>&& args) const {
    const std::string other = args[0].toNativeString();
    const std::size_t shorter = std::min(mValue.size(), other.size());
    const int order = shorter == 0 ? 0 : std::memcmp(mValue.data(), other.data(), shorter);
    if (order != 0)
        return integer(order < 0 ? -1 : 1);
    if (mValue.size() == other.size())
        return integer(0);
    return integer(mValue.size() < other.size() ? -1 : 1);
}

Variant NativeStringObject::fncEqualsIgnoreCase(std::vector<Variant>&& args) const {
    const std::string other = args[0].toNativeString();
    const auto* a = reinterpret_cast<const unsigned char*>(mValue.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(other.c_str());
    bool byCase = false;
    std::size_t i = 0;
    for (; a[i] != 0 || b[i] != 0; ++i) {
        if (a[i] == b[i])
            continue;
        if (!caseTwins(a[i], b[i]))
            return Variant(Primitive::Boolean(false));
        byCase = true;
    }
    // A letter whose case differs may be the second byte of a double-byte character, where
    // it is no letter at all.
    bool afterLead = false;
    for (std::size_t j = 0; byCase && j < i; ++j) {
        if (a[j] == b[j]) {
            afterLead = Mbcs::ismbblead(a[j]) != 0;
        } else {
            if (afterLead)
                return Variant(Primitive::Boolean(false));
            afterLead = false;
        }
    }
    return Variant(Primitive::Boolean(true));
}

Variant NativeStringObject::fncSlice(std::vector<Variant>&& args) const {
    const std::int64_t length = static_cast<std::int64_t>(mValue.size());
    std::int64_t start = args[0].toInteger();
    if (start < 0)
        start += length;
    start = std::max<std::int64_t>(start, 0);
    std::int64_t end = args.size() > 1 ? args[1].toInteger() : length;
    if (end < 0)
        end += length;
    return native(bytesFrom(mValue, start, end - start));
}

Variant NativeStringObject::fncSubstring(std::vector<Variant>&& args) const {
    const std::int64_t start = args[0].toInteger();
    const std::int64_t end = args[1].toInteger();
    const std::int64_t from = std::max<std::int64_t>(std::min(start, end), 0);
    return native(bytesFrom(mValue, from, std::max(start, end) - from));
}

Variant NativeStringObject::fncLeft(std::vector<Variant>&& args) const {
    const bool wide = args.size() > 1 && args[1].toBoolean();
    return native(mValue.substr(0, advanceUnits(mValue, 0, int32Of(args[0]), wide)));
}

Variant NativeStringObject::fncRight(std::vector<Variant>&& args) const {
    const std::int64_t len = args[0].toInteger();
    const bool wide = args.size() > 1 && args[1].toBoolean();
    if (len <= 0)
        return native(std::string());
    const std::int64_t skip = std::max<std::int64_t>(countUnits(mValue, wide) - len, 0);
    return native(mValue.substr(advanceUnits(mValue, 0, skip, wide)));
}

Variant NativeStringObject::fncMid(std::vector<Variant>&& args) const {
    const bool wide = args.size() > 2 && args[2].toBoolean();
    const std::size_t from = advanceUnits(mValue, 0, int32Of(args[0]), wide);
    const std::size_t to = advanceUnits(mValue, from, int32Of(args[1]), wide);
    return native(mValue.substr(from, to - from));
}

Variant NativeStringObject::fncSplit(std::vector<Variant>&& args) const {
    const std::string separator = args[0].toNativeString();
    const std::int64_t limit = args.size() > 1 ? args[1].toInteger() : -1;
    const bool unbounded = limit < 0;
    const std::size_t end = terminatedLength(mValue);

    std::vector<std::string> pieces;
    // An empty separator is found where the piece starts without moving on: only a limit
    // ends that, so without one the value stays whole (as String does).
    if (separator.empty() && unbounded) {
        pieces.push_back(mValue.substr(0, end));
    } else {
        std::string piece;
        std::size_t at = 0;
        // A separator holding a NUL byte never matches: the walk stops at the first NUL.
        const bool matchable = separator.size() <= end && separator.find('\0') == std::string::npos;
        while (at < end && (unbounded || static_cast<std::int64_t>(pieces.size()) < limit)) {
            if (matchable && mValue.compare(at, separator.size(), separator) == 0 && at + separator.size() <= end) {
                pieces.push_back(std::move(piece));
                piece.clear();
                at += separator.size();
            } else {
                const std::size_t step = isLead(mValue[at]) && at + 1 < end ? 2 : 1;
                piece.append(mValue, at, step);
                at += step;
            }
        }
        if (unbounded || static_cast<std::int64_t>(pieces.size()) < limit)
            pieces.push_back(std::move(piece));
    }

    Reference::Local<IJEXArrayHolder> array = context().makeNativeStringArrayObject(pieces.size());
    JEX_ASSERT_X(array.get() != nullptr, "the context makes NativeString arrays");
    for (std::uint64_t i = 0; i < pieces.size(); ++i)
        array->getArrayItemAt(i)->property(valueName(), -1).set(native(std::move(pieces[i])), false);
    return Variant(std::move(array));
}

Variant NativeStringObject::fncReplace(std::vector<Variant>&& args) {
    const std::string searchArg = args[0].toNativeString();
    // The code page's search sees the text up to its first NUL byte, and so does the cut.
    const std::string search = searchArg.substr(0, terminatedLength(searchArg));
    if (search.empty())
        return native(mValue);
    const std::string replacement = args[1].toNativeString();
    std::string value = mValue;
    for (std::size_t at = 0; at < value.size();) {
        const auto* base = reinterpret_cast<const unsigned char*>(value.c_str());
        const unsigned char* hit = Mbcs::mbsstr(base + at, reinterpret_cast<const unsigned char*>(search.c_str()));
        if (hit == nullptr)
            break;
        const std::size_t found = static_cast<std::size_t>(hit - base);
        value.replace(found, search.size(), replacement);
        at = found + replacement.size();
    }
    return changedTo(std::move(value));
}

Variant NativeStringObject::fncToLowerCase(std::vector<Variant>&&) {
    std::string value = mValue;
    if (!value.empty())
        Mbcs::mbslwr(reinterpret_cast<unsigned char*>(value.data()));
    value.resize(terminatedLength(value));
    return changedTo(std::move(value));
}

Variant NativeStringObject::fncToUpperCase(std::vector<Variant>&&) {
    std::string value = mValue;
    if (!value.empty())
        Mbcs::mbsupr(reinterpret_cast<unsigned char*>(value.data()));
    value.resize(terminatedLength(value));
    return changedTo(std::move(value));
}

Variant NativeStringObject::fncTrim(std::vector<Variant>&& args) {
    const std::string chars = args.empty() ? std::string(" \r\n\t") : args[0].toNativeString();
    const auto* set = reinterpret_cast<const unsigned char*>(chars.c_str());
    const std::size_t end = terminatedLength(mValue);
    std::size_t first = end;
    std::size_t last = 0; // one past the last character kept
    for (std::size_t at = 0; at < end;) {
        const auto byte = static_cast<unsigned char>(mValue[at]);
        const bool pair = isLead(mValue[at]) && at + 1 < end;
        const std::size_t step = pair ? 2 : 1;
        // A lone lead byte at the end is never trimmed.
        const bool trimmed = pair ? Mbcs::mbschr(set, (std::uint32_t{byte} << 8) |
                                                          static_cast<unsigned char>(mValue[at + 1])) != nullptr
                                  : !isLead(mValue[at]) && Mbcs::mbschr(set, byte) != nullptr;
        if (!trimmed) {
            first = std::min(first, at);
            last = at + step;
        }
        at += step;
    }
    return changedTo(first < last ? mValue.substr(first, last - first) : std::string());
}

Variant NativeStringObject::fncFullp(std::vector<Variant>&& args) {
    const bool flag = !args.empty() && args[0].toBoolean();
    return changedTo(nativeToFullWidth(mValue, flag));
}

Variant NativeStringObject::fncHalfp(std::vector<Variant>&& args) {
    // The second flag (keep hiragana) is accepted and not read: the code page's conversion
    // always takes hiragana to half-width katakana.
    const bool flag = !args.empty() && args[0].toBoolean();
    return changedTo(nativeToHalfWidth(mValue, flag));
}

Variant NativeStringObject::fncToNativeString(std::vector<Variant>&& args) const {
    if (args.empty())
        return PrimitiveObject::fncToNativeString(std::move(args));
    return native(format(context(), args[0].toNativeString(), mValue));
}

Variant NativeStringObject::fncToString(std::vector<Variant>&& args) const {
    if (args.empty())
        return PrimitiveObject::fncToString(std::move(args));
    return Variant(Primitive::String(strings::from(format(context(), args[0].toNativeString(), mValue))));
}

} // namespace jex::objects::core
