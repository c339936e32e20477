#pragma once

// Small helpers of the compatibility classes: a value holder that signals when its value arrives
// (a wait on a result delivered later), the display library's resize reporter, and the edits'
// style with a settable text cursor width.

#include <jex_ui/widgets/qjex_focus_frame.h>
#include <jex_ui/widgets/qresize_event_filter.h>

#include <QObject>
#include <QVariant>

namespace jex::objects::compatible {

class QGetResultCompat : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QVariant& value() const { return mValue; }

signals:
    void valueChanged();

private slots:
    void setValue(QVariant value);

private:
    QVariant mValue;
};

// The display library's resize reporter serves the compatibility classes too.
using ui::QResizeEventFilter;

// A cursor width of zero or more is this style's; a negative one leaves it to the base style.
class QEditStyle : public ui::QJEXNoFocusProxyStyle {
public:
    explicit QEditStyle(const QString& key);
    void setCursorWidth(int width) { mCursorWidth = width; }
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    int mCursorWidth = -1;
};

} // namespace jex::objects::compatible
