#include <jex_ui/widgets/list_box_row_delegate.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace jex::objects::ui {

namespace {

// Room per character for what shaping may add to the plain advances (kerning, which in the
// fonts of Latin text moves a pair by far less than a quarter of the font's height).
constexpr qreal kKerningRoomPerHeight = 0.25;

// The only roles a row of plain text holds (or is asked for) that change its size.
bool hasSizeOfItsOwn(const QModelIndex& index) {
    for (const int role : {Qt::DecorationRole, Qt::CheckStateRole, Qt::FontRole, Qt::SizeHintRole})
        if (index.data(role).isValid())
            return true;
    return false;
}

} // namespace

ListBoxRowDelegate::ListBoxRowDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), mView(view) {}

void ListBoxRowDelegate::beginLayout(int widthLimit) {
    mWidthLimit = widthLimit;
    mWidestEstimate = 0;
    mLookKnown = false;
}

QSize ListBoxRowDelegate::measured(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QStyledItemDelegate::sizeHint(option, index);
}

bool ListBoxRowDelegate::learnLook(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    mLookKnown = true;
    mLookUsable = false;
    QStyleOptionViewItem sample = option;
    initStyleOption(&sample, index);
    if (sample.features & QStyleOptionViewItem::WrapText)
        return false;
    sample.text = QStringLiteral("x");
    const QWidget* widget = sample.widget ? sample.widget : mView;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), widget);
    if (!size.isValid())
        return false;
    mFont = sample.font;
    mOwnGlyphs = QRawFont::fromFont(mFont);
    if (!mOwnGlyphs.isValid())
        return false;
    mRowHeight = size.height();
    mBaseWidth = size.width();
    mKerningRoom = float(QFontMetricsF(mFont).height() * kKerningRoomPerHeight);
    mAdvances.fill(std::numeric_limits<float>::quiet_NaN());
    mLookUsable = true;
    return true;
}

// Characters of other scripts, marks and controls may be drawn by another font (whose ascent
// can make the line taller), join their neighbours or start a new line.
float ListBoxRowDelegate::advanceOf(char16_t c) const {
    float& advance = mAdvances[c];
    if (!std::isnan(advance))
        return advance;
    const QChar ch(c);
    const QChar::Category category = ch.category();
    const bool plain = (ch.script() == QChar::Script_Latin || ch.script() == QChar::Script_Common) &&
                       category != QChar::Other_Control && category != QChar::Other_Format &&
                       category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
                       category != QChar::Mark_Enclosing && category != QChar::Separator_Line &&
                       category != QChar::Separator_Paragraph;
    const QFontMetricsF metrics(mFont);
    advance = plain && mOwnGlyphs.supportsCharacter(ch) ? float(metrics.horizontalAdvance(ch)) : -1.0F;
    return advance;
}

QSize ListBoxRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (mWidthLimit <= 0 || (option.features & QStyleOptionViewItem::WrapText))
        return measured(option, index);
    const QVariant display = index.data(Qt::DisplayRole);
    if (display.userType() != QMetaType::QString)
        return measured(option, index);
    const QString text = display.toString();
    if (text.isEmpty() || hasSizeOfItsOwn(index))
        return measured(option, index);
    if (!mLookKnown)
        learnLook(option, index);
    if (!mLookUsable || option.font != mFont)
        return measured(option, index);
    float width = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const float advance = c < kCharacters ? advanceOf(c) : -1.0F;
        if (advance < 0)
            return measured(option, index);
        width += advance + mKerningRoom;
    }
    const int estimate = mBaseWidth + int(std::ceil(width));
    if (estimate > mWidthLimit)
        return measured(option, index);
    mWidestEstimate = std::max(mWidestEstimate, estimate);
    return QSize(estimate, mRowHeight);
}

} // namespace jex::objects::ui
