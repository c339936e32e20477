#pragma once

// One pane of the sheet view: a table view over the sheet's item model that takes its line
// sizes and hidden lines from the sheet, draws the grid in the sheet's grid colour, the area
// outside the cells in grey, and the cells' borders over the grid once the cells are painted.

#include <QTableView>

namespace jex::objects::spread {

class JEXSpreadModel;
class JEXSpreadSelectionModel;
class SpreadSheet;

class JEXSpreadViewBase : public QTableView {
    Q_OBJECT
public:
    static constexpr QRgb cGridColour = 0xffd4d4d4; // 212, 212, 212
    static constexpr QRgb cOutsideColour = 0xffa0a0a0;

    explicit JEXSpreadViewBase(QWidget* parent = nullptr);

    // Installs the model with a selection model of the sheet's own kind.
    void setModel(QAbstractItemModel* model) override;
    JEXSpreadModel* spreadModel() const { return mModel; }
    JEXSpreadSelectionModel* spreadSelectionModel() const;
    // Row heights, column widths and hidden lines as the sheet holds them.
    void syncLineSizes();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBorders(const QRect& area);

    JEXSpreadModel* mModel = nullptr;
};

} // namespace jex::objects::spread
