#pragma once

// The size of a list box's rows without laying out each title's text. A row of plain text (no
// icon, check box, font or size of its own, one line) whose characters the font draws itself,
// all of the Latin and common script, is exactly as tall as any other such row: its line takes
// the font's ascent and descent whatever its characters. Only its width differs, and in a list
// whose rows span the view that width counts only where a row is wider than the view. So such a
// row answers the height of one measured row and a width that is never below its own (its
// characters' advances, each with room for kerning) as long as that stays within the narrowest
// width the view can take without a relayout; any other row is measured as Qt measures it.
//
// The view starts each layout with beginLayout and lays its rows out again whenever its
// viewport becomes narrower than the widest width answered (a row estimated there could then be
// the one that needs a horizontal scroll bar). When every row of a list takes the short road,
// the rows are all as tall and all within the view, which draws each as wide as itself: one
// row's size then stands for all, and the list need not ask each row for its size.

#include <QFont>
#include <QRawFont>
#include <QSize>
#include <QStyledItemDelegate>

#include <array>

class QAbstractItemView;
class QListWidget;

namespace jex::objects::ui {

class ListBoxRowDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxRowDelegate(QAbstractItemView* view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A layout starts: rows may answer widths up to widthLimit (0 or less: every row is
    // measured). What was learnt of the look before is forgotten.
    void beginLayout(int widthLimit);
    // The widest width answered without measuring since beginLayout, 0 for none.
    int widestEstimate() const { return mWidestEstimate; }
    // Whether every row of the list, with the list's options, takes the short road since
    // beginLayout (its widths then count as answered). Asks the rows themselves, not the model.
    bool rowsShareOneSize(const QListWidget& list, const QStyleOptionViewItem& option) const;

private:
    // Code points below this may take the short road.
    static constexpr int kCharacters = 0x250;

    QSize measured(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The look's row height and the width of a row of one narrow character, learnt from the
    // first row that takes the short road in a layout; false when the look allows no short road.
    bool learnLook(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The advance of a character the font draws itself, Latin or common; negative otherwise.
    float advanceOf(char16_t c) const;
    // The width of the short road for the row whose roles data(role) answers, or -1 when the
    // row is to be measured. The look is learnt from the first such row, at index.
    template <typename Data>
    int estimatedWidth(const QStyleOptionViewItem& option, const QModelIndex& index, const Data& data) const;
    // The same for a row known to show this text alone.
    int estimatedTextWidth(const QStyleOptionViewItem& option, const QModelIndex& index, const QString& text) const;

    QAbstractItemView* mView;
    int mWidthLimit = 0;
    mutable int mWidestEstimate = 0;
    // What the current layout learnt of the look.
    mutable bool mLookKnown = false;
    mutable bool mLookUsable = false;
    mutable QFont mFont;
    // The font's own glyphs, without the fallbacks a character of another font would take
    // (whose ascent can make the line taller).
    mutable QRawFont mOwnGlyphs;
    mutable int mRowHeight = 0;
    mutable int mBaseWidth = 0;
    mutable float mKerningRoom = 0;
    // Per code point: not yet asked (NaN), not on the short road (negative), or its advance.
    mutable std::array<float, kCharacters> mAdvances{};
};

} // namespace jex::objects::ui
