#include <jex/types/primitive.h>

#include <jex/types/codepage.h>

#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QDateTime>
#include <QString>
#include <QTextStream>

using jex::Primitive;

namespace {

// The payload of one tag; false when the stream could not supply it.
bool readPayload(QDataStream& s, Primitive::Type type, Primitive& out) {
    switch (type) {
    case Primitive::Type::Void:
        out = Primitive::Void();
        break;
    case Primitive::Type::Null:
        out = Primitive::Null();
        break;
    case Primitive::Type::Boolean: {
        bool v = false;
        s >> v;
        out = Primitive::Boolean(v);
        break;
    }
    case Primitive::Type::Integer: {
        qint64 v = 0;
        s >> v;
        out = Primitive::Integer(v);
        break;
    }
    case Primitive::Type::Number: {
        double v = 0;
        s >> v;
        out = Primitive::Number(v);
        break;
    }
    case Primitive::Type::Fixed: {
        qint64 v = 0;
        s >> v;
        out = Primitive::Fixed(jex::fixed_t::fromInternalValue(v));
        break;
    }
    case Primitive::Type::Date: {
        QDateTime v;
        s >> v;
        out = Primitive::Date(jex::date_t(std::move(v)));
        break;
    }
    case Primitive::Type::String: {
        QString v;
        s >> v;
        out = Primitive::String(jex::string_t(std::move(v)));
        break;
    }
    case Primitive::Type::NativeString: {
        QString v;
        s >> v;
        out = Primitive::NativeString(jex::toLocal8(v));
        break;
    }
    case Primitive::Type::Binary: {
        QByteArray v;
        s >> v;
        out = Primitive::Binary(jex::binary_t(std::move(v)));
        break;
    }
    }
    return s.status() == QDataStream::Ok;
}

} // namespace

QDataStream& operator<<(QDataStream& s, const Primitive& p) {
    s << p.type();
    switch (p.type()) {
    case Primitive::Type::Void:
    case Primitive::Type::Null:
        break;
    case Primitive::Type::Boolean:
        s << p.getBoolean();
        break;
    case Primitive::Type::Integer:
        s << static_cast<qint64>(p.getInteger());
        break;
    case Primitive::Type::Number:
        s << p.getNumber();
        break;
    case Primitive::Type::Fixed:
        s << static_cast<qint64>(p.getFixed().internalValue());
        break;
    case Primitive::Type::Date:
        s << *p.getDate();
        break;
    case Primitive::Type::String:
        s << p.getQString();
        break;
    case Primitive::Type::NativeString:
        s << jex::fromLocal8(p.getNativeString());
        break;
    case Primitive::Type::Binary:
        s << *p.getBinary();
        break;
    default:
        JEX_ASSERT_X(false, "# unknown primitive_type");
    }
    return s;
}

QDataStream& operator>>(QDataStream& s, Primitive& p) {
    Primitive::Type type;
    s >> type;
    // An unknown tag is consumed and nothing else; a value cut short by the end of the
    // stream or a read error is not assigned either, so the target never takes a half value.
    if (s.status() != QDataStream::Ok || static_cast<unsigned>(type) > 9)
        return s;
    Primitive value;
    if (readPayload(s, type, value))
        p = std::move(value);
    return s;
}

QDataStream& operator<<(QDataStream& s, Primitive::Type type) {
    return s << static_cast<qint8>(type);
}

QDataStream& operator>>(QDataStream& s, Primitive::Type& type) {
    qint8 tag = 0;
    s >> tag;
    type = static_cast<Primitive::Type>(static_cast<quint8>(tag));
    return s;
}

QTextStream& operator<<(QTextStream& s, const Primitive& p) {
    return s << p.toHRString();
}

QTextStream& operator<<(QTextStream& s, Primitive::Type type) {
    return s << Primitive::typeToString(type);
}

int jex::primitiveMetaType() {
    static const int type = [] {
        int id = QMetaType::type("jex::Primitive");
        if (id == QMetaType::UnknownType)
            id = qRegisterMetaType<Primitive>("jex::Primitive");
        qRegisterMetaTypeStreamOperators<Primitive>("jex::Primitive");
        return id;
    }();
    return type;
}
