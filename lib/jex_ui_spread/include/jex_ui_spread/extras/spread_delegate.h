#pragma once

// The cell painter of the sheet view's panes: background, text in the cell's font, colour and
// alignment, numbers that do not fit shown as "#", the selection overlay, the active-cell
// frame and the comment marker. It reads the sheet through the model's SpreadCellLook, never
// through QVariant roles, and leaves the grid pixels of a cell to the pane.

#include <QStyledItemDelegate>

namespace jex::objects::spread {

class JEXSpreadModel;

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
    JEXSpreadModel& mModel;
};

} // namespace jex::objects::spread
