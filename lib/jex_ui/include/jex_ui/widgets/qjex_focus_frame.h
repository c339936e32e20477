#pragma once

// What a focus object's widget draws around the focus: never the platform style's dotted
// rectangle, and while a highlight border is set a frame just outside the widget.

#include <QFocusFrame>
#include <QProxyStyle>

namespace jex::objects::ui {

// Draws everything of the base style except the focus rectangle.
class QJEXNoFocusProxyStyle : public QProxyStyle {
public:
    explicit QJEXNoFocusProxyStyle(const QString& key);
    // The one instance for the style key, which the widgets of every focus object share: an
    // instance of their own would make each a base style and, under a style sheet, have Qt
    // build its default sheet again for each. It lives as long as the application.
    static QJEXNoFocusProxyStyle& shared(const QString& key);
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// The style of a highlight frame: it lies above the watched widget, outside it by the
// border's width on every side.
class QJEXHighlightProxyStyle : public QProxyStyle {
public:
    QJEXHighlightProxyStyle(const QString& key, int borderWidth);
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void setBorderWidth(int width) { mBorderWidth = width; }

private:
    int mBorderWidth;
};

// Paints its style sheet's border over the whole frame, without the standard frame's clip
// to the watched widget's visible part.
class QJEXFocusFrame : public QFocusFrame {
    Q_OBJECT

public:
    QJEXFocusFrame();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace jex::objects::ui
