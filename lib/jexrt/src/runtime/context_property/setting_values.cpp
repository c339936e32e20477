#include <jexrt/runtime/setting_values.h>

#include <jex/logging/log.h>

#include <QSettings>
#include <QTextStream>

#include <cmath>

namespace jex::setting_values {

namespace {

const char* typeName(Primitive::Type type) {
    switch (type) {
    case Primitive::Type::Boolean:
        return "a flag (true or false)";
    case Primitive::Type::Integer:
        return "an integer";
    case Primitive::Type::String:
        return "a text";
    default:
        return "a value of its type";
    }
}

// A value as the settings file writes it: a text in quotes.
QString written(const Primitive& value) {
    return value.type() == Primitive::Type::String ? QLatin1Char('"') + value.toQString() + QLatin1Char('"')
                                                  : value.toQString();
}

// Whether a value of the key is a whole number beyond the most that a count takes: given as an
// integer, as a number (1e12) or, in the user's store, as a text.
bool tooLarge(double value, Range range) {
    return range.count && std::isfinite(value) && std::trunc(value) == value &&
           value > static_cast<double>(range.highest);
}

bool tooLarge(const Primitive& value, Range range) {
    if (value.type() == Primitive::Type::Integer)
        return range.count && value.getInteger() > range.highest;
    return value.type() == Primitive::Type::Number && tooLarge(value.toNumber(), range);
}

void warn(const QString& file, const QString& key, const QString& value, Primitive::Type type, const Primitive& fallback,
          Range range, bool large) {
    Log::w(LogType::App, [&](QTextStream& s) {
        s << file << ": " << key << " = " << value;
        if (large) {
            s << " is too large: the largest it takes is " << range.highest;
        } else {
            s << " is not " << typeName(type);
            if (type == Primitive::Type::Integer && !range.count)
                s << " from " << range.lowest << " to " << range.highest;
            else if (type == Primitive::Type::Integer && range.lowest != Range().lowest)
                s << " of " << range.lowest << " or more";
        }
        if (fallback.isVoid())
            s << "; the default is used";
        else
            s << "; the default, " << written(fallback) << ", is used";
    });
}

bool inRange(std::int64_t value, Range range) { return value >= range.lowest && value <= range.highest; }

} // namespace

Primitive read(const QSettings& store, const QString& key, Primitive::Type type, const Primitive& fallback,
               Range range) {
    const QVariant stored = store.value(key);
    if (!stored.isValid())
        return Primitive();
    const QString text = stored.toString().trimmed();
    switch (type) {
    case Primitive::Type::Boolean:
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return Primitive::True();
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return Primitive::False();
        break;
    case Primitive::Type::Integer: {
        bool number = false;
        const qlonglong value = text.toLongLong(&number);
        if (number && inRange(value, range))
            return Primitive::Integer(value);
        break;
    }
    default:
        return Primitive::String(string_t(stored.toString()));
    }
    bool number = false;
    const double value = text.toDouble(&number);
    warn(store.fileName(), key, stored.toString(), type, fallback, range,
         type == Primitive::Type::Integer && number && tooLarge(value, range));
    return Primitive();
}

bool fits(const QString& file, const qname_t& key, const Primitive& value, const Primitive& fallback, Range range) {
    const Primitive::Type type = fallback.type();
    if (fallback.isVoid() || (value.type() == type && (type != Primitive::Type::Integer || inRange(value.getInteger(), range))))
        return true;
    // The key as the file writes it.
    warn(file, key.str().q_str().replace(QLatin1String("::"), QLatin1String(".")), written(value), type, fallback,
         range, type == Primitive::Type::Integer && tooLarge(value, range));
    return false;
}

} // namespace jex::setting_values
