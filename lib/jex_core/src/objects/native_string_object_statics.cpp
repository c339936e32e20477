// The static members of NativeString: character codes, the hidden character-unit helpers and
// the display format that other class libraries call.

#include <jex_core/objects/native_string_object.h>

#include "extras/display_format.h"
#include "extras/native_text.h"
#include "objects/script_values.h"

#include <jex/types/mbcs.h>

#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

bool wideUnits(const std::vector<Variant>& args, std::size_t at) { return args.size() > at && args[at].toBoolean(); }

} // namespace

std::string NativeStringObject::format(ActorContext&, const std::string& format, const std::string& value) {
    return layOutDisplayFormat(format, value,
                               [](char byte) { return Mbcs::ismbblead(static_cast<unsigned char>(byte)) != 0; });
}

Variant NativeStringObject::fncFromCharCode(ActorContext&, std::vector<Variant>&& args) {
    std::string text;
    for (const Variant& arg : args) {
        const auto code = static_cast<std::uint16_t>(arg.toInteger());
        if (code > 0xFF)
            text += static_cast<char>(code >> 8);
        text += static_cast<char>(code & 0xFF);
    }
    return native(std::move(text));
}

Variant NativeStringObject::fnc_find(ActorContext&, std::vector<Variant>&& args) {
    const std::string src = args[0].toNativeString();
    const std::string find = args[1].toNativeString();
    const bool wide = wideUnits(args, 3);
    const std::size_t from = advanceUnits(src, 0, int32Of(args[2]), wide);
    if (from >= src.size())
        return integer(-1);
    const auto* start = reinterpret_cast<const unsigned char*>(src.c_str());
    // A match that begins on the second byte of a character is no match.
    for (std::size_t hit = src.find(find, from); hit != std::string::npos; hit = src.find(find, hit + 1)) {
        if (Mbcs::ismbstrail(start, start + hit) == 0)
            return integer(countUnits(src.substr(0, hit), wide));
    }
    return integer(-1);
}

Variant NativeStringObject::fnc_mid(ActorContext&, std::vector<Variant>&& args) {
    const std::string src = args[0].toNativeString();
    const bool wide = wideUnits(args, 3);
    const std::size_t from = advanceUnits(src, 0, int32Of(args[1]), wide);
    const std::size_t to = advanceUnits(src, from, int32Of(args[2]), wide);
    return native(src.substr(from, to - from));
}

Variant NativeStringObject::fnc_replace(ActorContext&, std::vector<Variant>&& args) {
    const std::string src = args[0].toNativeString();
    const bool wide = wideUnits(args, 4);
    const std::size_t from = advanceUnits(src, 0, int32Of(args[1]), wide);
    const std::size_t to = advanceUnits(src, from, int32Of(args[2]), wide);
    return native(src.substr(0, from) + args[3].toNativeString() + src.substr(to));
}

Variant NativeStringObject::fnc_length(ActorContext&, std::vector<Variant>&& args) {
    return integer(countUnits(args[0].toNativeString(), wideUnits(args, 1)));
}

Variant NativeStringObject::fnc_trim(ActorContext&, std::vector<Variant>&& args) {
    return native(collapseWhiteSpace(args[0].toNativeString()));
}

} // namespace jex::objects::core
