#include <jex_ui/widgets/qjex_label.h>

#include <jex_ui/widgets/application_palette.h>
#include <jex_ui/widgets/contents_fill.h>
#include <jex_ui/widgets/show_repaint.h>
#include <jex_ui/widgets/style_sheet_reach.h>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <array>

namespace jex::objects::ui {

// The text is drawn in the application's colours, not in those its ancestors' palettes hand
// down (a Form's content is transparent, with light text), as it is under a style sheet.
QJEXWordWrapLabel::QJEXWordWrapLabel(QWidget* parent) : QLabel(parent) {
    holdApplicationPalette(*this);
}

bool QJEXWordWrapLabel::event(QEvent* event) {
    return coverShownRepaint(*this, *event) || QLabel::event(event);
}

void QJEXWordWrapLabel::setWordWrapMode(std::int64_t mode) {
    mMode = mode == WRAPMODE_WORD || mode == WRAPMODE_ANYWHERE ? mode : WRAPMODE_NONE;
    // Height for width follows word wrapping only, as QLabel's own setting does.
    setWordWrap(mMode == WRAPMODE_WORD);
    updateGeometry();
    update(contentsRect());
}

void QJEXWordWrapLabel::paintEvent(QPaintEvent* event) {
    if (mMode != WRAPMODE_ANYWHERE || textFormat() == Qt::RichText ||
        (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()))) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextWrapAnywhere, palette(), isEnabled(), text(),
                          foregroundRole());
}

void QJEXWordWrapLabel::setSheetRules(const QString& rules, bool always) {
    mSheetRules = rules;
    mSheetRulesAlways = always;
    applySheetRules();
}

void QJEXWordWrapLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        applySheetRules();
}

// Setting the sheet sends this label a style change again, which then finds nothing to do.
void QJEXWordWrapLabel::applySheetRules() {
    const QString wanted = mSheetRulesAlways || sheetAboveMayStyle() ? mSheetRules : QString();
    if (styleSheet() != wanted)
        setStyleSheet(wanted);
}

namespace {

// The last sheets judged for the word-wrap labels: the same few (the application's, a Form's)
// are asked about for every label placed under them.
struct JudgedSheet {
    QString sheet;
    QString name;
    const QMetaObject* meta = nullptr;
    bool reaches = false;
};

bool cachedMayStyle(const QString& sheet, const QWidget& widget) {
    if (sheet.isEmpty())
        return false;
    thread_local std::array<JudgedSheet, 8> judged;
    thread_local std::size_t next = 0;
    for (const JudgedSheet& entry : judged) {
        if (entry.meta == widget.metaObject() && entry.sheet == sheet && entry.name == widget.objectName())
            return entry.reaches;
    }
    JudgedSheet& entry = judged[next++ % judged.size()];
    entry = {sheet, widget.objectName(), widget.metaObject(), styleSheetMayStyle(sheet, widget)};
    return entry.reaches;
}

} // namespace

bool QJEXWordWrapLabel::sheetAboveMayStyle() const {
    for (const QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (cachedMayStyle(above->styleSheet(), *this))
            return true;
    }
    return cachedMayStyle(qApp->styleSheet(), *this);
}

QJEXCommonUiLabelWidget::QJEXCommonUiLabelWidget(QWidget* parent)
    : QLabel(parent), mText(new QJEXWordWrapLabel(this)) {}

bool QJEXCommonUiLabelWidget::event(QEvent* event) {
    return coverShownRepaint(*this, *event) || QLabel::event(event);
}

void QJEXCommonUiLabelWidget::paintEvent(QPaintEvent* event) {
    if (!pixmap(Qt::ReturnByValue).isNull() || frameShape() != QFrame::NoFrame || testAttribute(Qt::WA_StyleSheet) ||
        !QLabel::text().isEmpty())
        QLabel::paintEvent(event);
}

void QJEXCommonUiLabelWidget::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fillContentsRect(*this, mText);
}

void QJEXCommonUiLabelWidget::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (movesContentsRect(*event))
        fillContentsRect(*this, mText);
}

} // namespace jex::objects::ui
