#include <jex_ui/widgets/list_box_row_delegate.h>

#include "objects/list_box_row.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QListWidget>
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
template <typename Data>
bool hasSizeOfItsOwn(const Data& data) {
    for (const int role : {Qt::DecorationRole, Qt::CheckStateRole, Qt::FontRole, Qt::SizeHintRole})
        if (data(role).isValid())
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

template <typename Data>
int ListBoxRowDelegate::estimatedWidth(const QStyleOptionViewItem& option, const QModelIndex& index,
                                       const Data& data) const {
    if (mWidthLimit <= 0 || (option.features & QStyleOptionViewItem::WrapText))
        return -1;
    const QVariant display = data(Qt::DisplayRole);
    if (display.userType() != QMetaType::QString)
        return -1;
    const QString text = display.toString();
    if (hasSizeOfItsOwn(data))
        return -1;
    return estimatedTextWidth(option, index, text);
}

int ListBoxRowDelegate::estimatedTextWidth(const QStyleOptionViewItem& option, const QModelIndex& index,
                                           const QString& text) const {
    if (text.isEmpty() || mWidthLimit <= 0 || (option.features & QStyleOptionViewItem::WrapText))
        return -1;
    if (!mLookKnown)
        learnLook(option, index);
    if (!mLookUsable || option.font != mFont)
        return -1;
    float width = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const float advance = c < kCharacters ? advanceOf(c) : -1.0F;
        if (advance < 0)
            return -1;
        width += advance + mKerningRoom;
    }
    const int estimate = mBaseWidth + int(std::ceil(width));
    return estimate > mWidthLimit ? -1 : estimate;
}

QSize ListBoxRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int estimate = estimatedWidth(option, index, [&index](int role) { return index.data(role); });
    if (estimate < 0)
        return measured(option, index);
    mWidestEstimate = std::max(mWidestEstimate, estimate);
    return QSize(estimate, mRowHeight);
}

// The look is learnt from the first row: when it takes no short road, the answer is no anyway.
// The rows of a list box show their titles alone, read straight; any other row is asked.
bool ListBoxRowDelegate::rowsShareOneSize(const QListWidget& list, const QStyleOptionViewItem& option) const {
    const int rows = list.count();
    if (rows == 0)
        return false;
    const QModelIndex first = list.model()->index(0, 0);
    int widest = 0;
    for (int at = 0; at < rows; ++at) {
        const QListWidgetItem* row = list.item(at);
        const QModelIndex index = at == 0 ? first : QModelIndex();
        const QString* title = ListBoxRow::plainTitleOf(row);
        const int estimate = title ? estimatedTextWidth(option, index, *title)
                                   : estimatedWidth(option, index, [row](int role) { return row->data(role); });
        if (estimate < 0)
            return false;
        widest = std::max(widest, estimate);
    }
    mWidestEstimate = std::max(mWidestEstimate, widest);
    return true;
}

} // namespace jex::objects::ui
