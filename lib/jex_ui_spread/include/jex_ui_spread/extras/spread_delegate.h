#pragma once

// The cell painter of the sheet view's panes: background, text in the cell's font, colour and
// alignment, numbers that do not fit shown as "#", text running on into empty cells to its
// right, the selection overlay, the active-cell frame and the comment marker. It reads the
// sheet through the model's SpreadCellLook, never through QVariant roles, and leaves the grid
// pixels of a cell to the pane, telling it where overflowing text crosses a grid line.

#include <QStyledItemDelegate>

#include <cstdint>

namespace jex::objects::spread {

class JEXSpreadModel;
class JEXSpreadViewBase;

class JEXSpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr QRgb cSelectionOverlay = 0x39000000; // black at alpha 57

    explicit JEXSpreadDelegate(JEXSpreadModel& model, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), mModel(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text drawn for a number that is wider than `width`: as many "#" as fit.
    static QString numberPlaceholder(const QFontMetrics& metrics, int width);

private:
    // The cell less the grid pixels the sheet shows.
    QRect contentRect(const QRect& cell) const;
    // The text of (row, column) laid out in `target`, drawn within `clip`.
    void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& clip, const QRect& target,
                   std::int64_t row, std::int64_t column, bool selected) const;
    // The column whose text overflows into the empty cell from the left; negative for none.
    std::int64_t overflowSource(const JEXSpreadViewBase& view, std::int64_t row, std::int64_t column) const;

    JEXSpreadModel& mModel;
};

} // namespace jex::objects::spread
