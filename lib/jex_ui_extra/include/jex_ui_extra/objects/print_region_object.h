#pragma once

// The script class "JEX::Common::Printing::PrintRegion": the grid band of a print form. Its
// print records are the rows and its print headers the header rows of one table; a column is
// the n-th field of every record. It is a table for `<<`, with key breaks raised on the
// record of the breaking row. On screen it stacks headers and rows with grid lines; on paper
// it splits its rows into vertical page pieces and draws one piece a page.

#include <jex_ui_extra/objects/print_record_object.h>

#include <jex_ui/objects/container_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/interfaces/table_interface.h>

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace jex::objects::printing {

class PrintHeaderObject;

// A row as paging and drawing read it, without making its record: the record when it has
// one, else the prototype of its record array and the row's slot in that array.
struct PrintRegionRow {
    Reference::Local<PrintRecordObject> record;
    Reference::Local<PrintRecordObject> prototype;
    std::int64_t slot = 0;
    // The record, or the prototype whose copy it would be.
    PrintRecordObject& shape() const { return record ? *record : *prototype; }
};

// The region's widget: horizontal grid lines between its rows (the records draw the
// vertical ones).
class QJEXPrintRegionFrame : public QFrame {
    Q_OBJECT

public:
    explicit QJEXPrintRegionFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    std::vector<std::int64_t> mColumnLines;
    std::vector<std::int64_t> mRowLines;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PrintRegionObject : public ui::ContainerObject, public IJEXTableObject {
public:
    PrintRegionObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintRegionObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // One page piece at (x, y): the headers, then the rows of vertical piece verticalIndex
    // (every row when there is no such piece), with the grid lines of horizontal piece
    // horizontalIndex.
    virtual void SvgRender(QPainter* painter, std::int64_t pageNumber, std::int64_t horizontalIndex,
                           std::int64_t verticalIndex, std::int64_t x, std::int64_t y, std::int64_t width,
                           std::int64_t height);
    virtual std::int64_t calculateHorizontalSplitCount() const { return 1; }
    virtual std::int64_t calculateVerticalSplitCount() const;
    virtual Reference::Local<PrintHeaderObject> getHeader(std::int64_t n) const;
    virtual Reference::Local<ui::DisplayObject> getHeaderField(std::int64_t column) const { return getHeaderField(0, column); }
    virtual Reference::Local<ui::DisplayObject> getHeaderField(std::int64_t header, std::int64_t column) const;
    virtual Reference::Local<PrintRecordObject> getRow(std::int64_t n) const;
    virtual Reference::Local<ui::DisplayObject> getCellField(std::int64_t row, std::int64_t column) const;
    virtual std::int64_t columnCount() const;
    virtual std::int64_t headerCount() const;
    virtual std::int64_t rowCount() const;
    virtual std::int64_t columnWidth(std::int64_t column) const;
    virtual std::int64_t rowHeight(std::int64_t row) const;
    virtual std::int64_t regionWidth() const { return frame().width(); }
    virtual std::int64_t regionHeight() const { return frame().height(); }
    virtual std::int64_t borderSize() const { return 1; }
    virtual QColor borderColor() const { return QColor(0, 0, 0, 255); }

    // Visit rows (headers) first to last - 1, a negative first counting from 0 and a negative
    // last as the count less the first; a callback answering false ends the visit. Rows are
    // read as they are (no record is made); headers are visited as records.
    void eachRow(const std::function<bool(const PrintRegionRow&, std::int64_t)>& visit, std::int64_t first,
                 std::int64_t last) const;
    void eachHeader(const std::function<bool(PrintHeaderObject&, std::int64_t)>& visit, std::int64_t first,
                    std::int64_t last) const;

    std::int64_t pageRows() const { return mPageRows; }
    void setPageRows(std::int64_t rows);
    // The cached indexes are dropped by changes of the children, sizes and suppression.
    void clearRowIndex() const;
    void clearColumnWidth() const { mColumnWidth.reset(); }
    void clearPageIndex() const { mPageIndex.reset(); }
    // Lays the headers and rows out now, or at the next sync pass.
    virtual void recalcSize(bool now);
    // The vertical page pieces, each the first row (low half) and the row count (high half).
    const std::vector<std::int64_t>& pagePieces() const;
    // A column that does not fit the width with its borders opens the next horizontal piece,
    // which no page prints: a warning names every such column, once for each print run.
    void warnColumnsLeftOut() const;

    void addWidget(ui::DisplayObject& child) override;
    void removeWidget(ui::DisplayObject& child) override;
    void setScroll(ui::constants::ScrollBarType type) override;

    // --- IJEXTableObject ---
    void initialize(std::int64_t rows, std::int64_t columns) override;
    void setColumnName(std::int64_t column, const string_t& name) override;
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override;
    std::int64_t appendRow() override { return -1; }
    bool getBreakKey(std::int64_t column, std::int64_t& priority, KeyBreakTiming& timing) const override;
    void sendKeyBreak(std::int64_t& currentIndex, std::int64_t column) override;
    std::int64_t getRows() const override { return rowCount(); }
    std::int64_t getColumns() const override { return columnCount(); }
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;
    // A number field reads the number of its text: a copied number comes to it as its value.
    bool takesCellValue(std::int64_t column) const override;

protected:
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;

private:
    struct RowIndex {
        std::vector<Reference::Weak<IJEXObject>> sources;
        // Each entry: the source's position (low half) and the element in it (high half).
        std::vector<std::int64_t> rows;
        std::vector<std::int64_t> headers;
    };
    struct ColumnWidth {
        std::vector<std::int64_t> widths;
        std::vector<bool> suppress;
    };

    const RowIndex& buildRowIndex() const;
    const ColumnWidth& buildColumnWidth() const;
    // The entry's record, made first if the row has none.
    Reference::Local<PrintRecordObject> resolveEntry(std::int64_t entry) const;
    // The entry's row as it is; neither record nor prototype when its source is gone.
    PrintRegionRow entryRow(std::int64_t entry) const;
    PrintRegionRow rowAt(std::int64_t n) const;
    void eachEntry(const std::vector<std::int64_t>& entries, const std::function<bool(const PrintRegionRow&, std::int64_t)>& visit,
                   std::int64_t first, std::int64_t last, bool make) const;

    QPointer<QJEXPrintRegionFrame> mFrame;
    bool mNeedRecalc = false;
    std::int64_t mPageRows = 0;
    mutable std::unique_ptr<RowIndex> mRowIndex;
    mutable std::unique_ptr<ColumnWidth> mColumnWidth;
    mutable std::unique_ptr<std::vector<std::int64_t>> mPageIndex;

    JEX_CORE_CLASS_GLUE(PrintRegionObject)
};

} // namespace jex::objects::printing
