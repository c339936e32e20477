// The display text of a value for labels, text boxes and grid cells: the value's own text,
// or the core library's formatter of its type with a format text.

#include <jex_ui/objects/display_object.h>

#include <jex_core/objects/date_object.h>
#include <jex_core/objects/fixed_object.h>
#include <jex_core/objects/native_string_object.h>
#include <jex_core/objects/number_object.h>
#include <jex_core/objects/string_object.h>

namespace jex::objects::ui {

string_t DisplayObject::formatValue(ActorContext& context, Primitive::Type type, const Primitive& value,
                                    const string_t& format, constants::FormatValueOption option) {
    using T = Primitive::Type;
    string_t text;
    if (format.empty()) {
        switch (type) {
        case T::Number: text = Primitive::Number(value.toNumber()).toString(); break;
        case T::Fixed: text = Primitive::Fixed(value.toFixed()).toString(); break;
        case T::Date: text = Primitive::Date(value.toDate()).toString(); break;
        default: text = value.toString(); break;
        }
    } else {
        switch (type) {
        case T::Number:
            text = core::NumberObject::format(context, format, value.toNumber(), -1, true, false, false, 0, true);
            break;
        case T::Fixed: text = core::FixedObject::format(context, format, value.toFixed()); break;
        case T::Date: text = core::DateObject::format(context, format, value.toDate()); break;
        case T::NativeString:
            text = Primitive::NativeString(core::NativeStringObject::format(
                                               context, Primitive::String(format).toNativeString(), value.toNativeString()))
                       .toString();
            break;
        default: text = core::StringObject::format(context, format, value.toString()); break;
        }
    }
    return applyFormatValueOption(text, option);
}

string_t DisplayObject::applyFormatValueOption(const string_t& text, constants::FormatValueOption option) {
    if (!(option & constants::FORMAT_VALUE_LINE_BREAKS_TO_ZERO_WIDTH_SPACE))
        return text;
    QString lines = text.q_str();
    lines.replace(QLatin1Char('\r'), QChar(0x200B)).replace(QLatin1Char('\n'), QChar(0x200B));
    return string_t(lines);
}

string_t DisplayObject::formatValue(const Primitive& value, const string_t& format,
                                    constants::FormatValueOption option) const {
    return formatValue(context(), subType(), value, format, option);
}

} // namespace jex::objects::ui
