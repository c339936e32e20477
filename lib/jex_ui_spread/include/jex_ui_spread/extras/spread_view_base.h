#pragma once

// One pane of the sheet view: a table view over the sheet's item model that takes its line
// sizes and hidden lines from the sheet and draws, once the cells are painted, the grid lines
// the sheet shows (but where text overflows across them), the cells' borders and the frame of a
// single selected range with its fill handle; the area outside the cells is grey. Cells get
// their whole rect, grid pixels included.

#include <QTableView>

#include <utility>
#include <vector>

namespace jex::objects::spread {

class JEXSpreadModel;
class JEXSpreadSelectionModel;
class SpreadSheet;

class JEXSpreadViewBase : public QTableView {
    Q_OBJECT
public:
    static constexpr QRgb cGridColour = 0xffd4d4d4; // 212, 212, 212
    static constexpr QRgb cOutsideColour = 0xffa0a0a0;
    static constexpr QRgb cFrameColour = 0xff217346; // 33, 115, 70

    // The fill handle at the selection frame's bottom-right corner may be used.
    bool allowAutoFill = true;

    explicit JEXSpreadViewBase(QWidget* parent = nullptr);

    // Installs the model with a selection model of the sheet's own kind.
    void setModel(QAbstractItemModel* model) override;
    JEXSpreadModel* spreadModel() const { return mModel; }
    JEXSpreadSelectionModel* spreadSelectionModel() const;
    // Row heights, column widths and hidden lines as the sheet holds them.
    void syncLineSizes();

    // During a paint: text overflows across the grid line at the left edge of the cell.
    void markOverflowGridLine(int row, int column) const { mCoveredGridLines.push_back({row, column}); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintGridAndBorders(const QRect& area);
    void paintSelectionFrame();

    JEXSpreadModel* mModel = nullptr;
    // Kept between paints so that marking allocates nothing once it has grown.
    mutable std::vector<std::pair<int, int>> mCoveredGridLines;
};

} // namespace jex::objects::spread
