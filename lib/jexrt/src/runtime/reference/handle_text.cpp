#include <jexrt/runtime/handle.h>

#include <QTextStream>

namespace jex {

QTextStream& Handle::operator<<(QTextStream& s, const Id& id) {
    return s << "h[" << id.id() << ']';
}

QTextStream& Reference::operator<<(QTextStream& s, Type type) {
    switch (type) {
    case Type::Local:
        return s << "Local";
    case Type::Strong:
        return s << "Strong";
    case Type::Weak:
        return s << "Weak";
    }
    return s;
}

} // namespace jex
