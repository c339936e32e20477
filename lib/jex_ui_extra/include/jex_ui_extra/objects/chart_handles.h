#pragma once

// How the Qt Charts objects of a chart find the script objects that stand for them: a Qt
// dynamic property holding the script object's handle ("jex_handle_id" on the chart and the
// legend, "chart_handle_id" on the legend, "series_jex_handle_id" on pie slices).

#include <jexrt/runtime/handle.h>
#include <jexrt/runtime/reference.h>

#include <QMetaType>
#include <QObject>
#include <QVariant>

Q_DECLARE_METATYPE(jex::Handle::Id)

namespace jex::objects::charts {

// The meta type "jex::Handle::Id", registered on first use.
int handleIdMetaType();
QVariant handleVariant(const Handle::Id& id);
// The handle a variant holds (converted when it converts); the empty handle otherwise.
Handle::Id toHandleId(const QVariant& value);
// The live script object of the handle in a Qt property of the object; empty when the
// property is missing, the object gone or its reference manager freed.
template <typename T>
Reference::Local<T> resolveHandle(const QObject* holder, const char* property) {
    return holder ? Reference::Local<T>(toHandleId(holder->property(property))) : Reference::Local<T>();
}

} // namespace jex::objects::charts
