#include <jex_compat/widgets/small_helpers.h>

namespace jex::objects::compatible {

void QGetResultCompat::setValue(QVariant value) {
    mValue = std::move(value);
    emit valueChanged();
}

QEditStyle::QEditStyle(const QString& key) : ui::QJEXNoFocusProxyStyle(key) {}

int QEditStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_TextCursorWidth && mCursorWidth >= 0)
        return mCursorWidth;
    return ui::QJEXNoFocusProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace jex::objects::compatible
