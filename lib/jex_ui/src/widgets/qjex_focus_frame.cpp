// The focus styles and the highlight frame.

#include <jex_ui/widgets/qjex_focus_frame.h>

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace jex::objects::ui {

QJEXNoFocusProxyStyle::QJEXNoFocusProxyStyle(const QString& key) : QProxyStyle(key) {}

// Widgets live on the GUI thread alone, so the table needs no lock.
QJEXNoFocusProxyStyle& QJEXNoFocusProxyStyle::shared(const QString& key) {
    static QHash<QString, QPointer<QJEXNoFocusProxyStyle>> styles;
    QPointer<QJEXNoFocusProxyStyle>& style = styles[key];
    if (!style) {
        style = new QJEXNoFocusProxyStyle(key);
        style->setParent(qApp);
    }
    return *style;
}

void QJEXNoFocusProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const {
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QJEXHighlightProxyStyle::QJEXHighlightProxyStyle(const QString& key, int borderWidth)
    : QProxyStyle(key), mBorderWidth(borderWidth) {}

int QJEXHighlightProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_FocusFrameVMargin || metric == PM_FocusFrameHMargin)
        return mBorderWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int QJEXHighlightProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                       QStyleHintReturn* returnData) const {
    if (hint == SH_FocusFrame_AboveWidget)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QJEXFocusFrame::QJEXFocusFrame() : QFocusFrame(nullptr) {}

void QJEXFocusFrame::paintEvent(QPaintEvent*) {
    if (!widget())
        return;
    QStylePainter painter(this);
    QStyleOption option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_FocusFrame, option);
}

} // namespace jex::objects::ui
