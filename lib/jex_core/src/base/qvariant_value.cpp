#include <jex_core/qvariant_value.h>

#include <QDateTime>

namespace jex::objects::core {

Primitive qvariantToPrimitive(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return Primitive();
    switch (value.type()) {
    case QVariant::Bool:
        return Primitive::Boolean(value.toBool());
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::Char:
        return Primitive::Integer(value.toLongLong());
    case QVariant::Double:
        return Primitive::Number(value.toDouble());
    case QVariant::ByteArray:
        return Primitive::Binary(binary_t(value.toByteArray()));
    case QVariant::Date:
    case QVariant::Time:
    case QVariant::DateTime:
        return Primitive::Date(date_t(value.toDateTime()));
    default:
        return Primitive::String(string_t(value.toString()));
    }
}

} // namespace jex::objects::core
