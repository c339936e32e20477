#include <jex_ui_extra/objects/chart_handles.h>

#include <QObject>

namespace jex::objects::charts {

int handleIdMetaType() {
    static const int type = qRegisterMetaType<Handle::Id>("jex::Handle::Id");
    return type;
}

QVariant handleVariant(const Handle::Id& id) {
    handleIdMetaType();
    return QVariant::fromValue(id);
}

Handle::Id toHandleId(const QVariant& value) {
    const int type = handleIdMetaType();
    if (value.userType() == type)
        return value.value<Handle::Id>();
    QVariant converted = value;
    return converted.convert(type) ? converted.value<Handle::Id>() : Handle::Id();
}

} // namespace jex::objects::charts
