#pragma once

// The script class "JEX::Common::Printing::PrintRecord": the record band of a print region.
// Its text, header and image fields (or arrays of them) are its columns; a record array has
// one row per element. It is a table: `<<` copies any table into it, with "KeyBreak" where
// the region header's key columns change. On screen it lays its fields side by side with
// separator lines; on paper the region has it draw one data row at a time.

#include <jex_ui/objects/container_object.h>

#include <jex_core/class_glue.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/table_interface.h>

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace jex::objects::printing {

class PrintRegionObject;
class PrintRowValues;

// The record's widget: a frame with thin vertical lines between the columns.
class QJEXPrintRecordFrame : public QFrame {
    Q_OBJECT

public:
    explicit QJEXPrintRecordFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    std::vector<std::int64_t> mLines;
    std::int64_t mTop = 0;
    std::int64_t mBottom = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PrintRecordObject : public ui::ContainerObject, public IJEXTableObject {
public:
    PrintRecordObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~PrintRecordObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // One data row at (x, y) of the page: the background over the region's width, then the
    // fields of the requested horizontal page at the region's column widths.
    virtual void SvgRender(QPainter* painter, std::int64_t page, std::int64_t horizontalPage, std::int64_t x,
                           std::int64_t y, std::int64_t width, std::int64_t height,
                           const std::vector<std::int64_t>& columnWidths, const std::vector<bool>& suppress);
    // The field of a column; empty when there is none.
    virtual Reference::Local<ui::DisplayObject> getColumn(std::int64_t column) const;
    virtual std::int64_t columnCount() const;
    virtual std::int64_t columnWidth(std::int64_t column) const;
    virtual std::int64_t rowHeight() const;
    // Lays out the fields now, or at the next sync pass.
    virtual void recalcSize(bool now);

    // Grows an empty field array to the columns the other fields leave.
    void initializeSize(std::int64_t columns);

    // --- rows kept as texts, on the prototype of a record array ---
    // The texts of this prototype's rows that have no record yet; null when there are none.
    PrintRowValues* rowValues() const { return mRowValues.get(); }
    // Adds rows to the end of this prototype's array whose records are made when first asked
    // for; false, adding nothing, when a record would not be this prototype's copy (an empty
    // field array grows with the columns).
    bool appendValueRows(IJEXArrayHolder& holder, std::int64_t rows);
    // A row of this prototype's array that has no record, drawn as its record would draw.
    void SvgRenderValues(QPainter* painter, std::int64_t page, std::int64_t horizontalPage, std::int64_t x,
                         std::int64_t y, std::int64_t width, std::int64_t height,
                         const std::vector<std::int64_t>& columnWidths, const std::vector<bool>& suppress,
                         std::int64_t row);
    // The value a text column of such a row shows; false when the column has no text field.
    bool valueText(std::int64_t row, std::int64_t column, string_t& value) const;
    // The region's row index and layout follow a change of the array's slots.
    void noteRowSlotsChanged();

    void addWidget(ui::DisplayObject& child) override;
    void removeWidget(ui::DisplayObject& child) override;
    void setHeight(std::int64_t height) override;
    void setVisible(bool visible) override;
    void setScroll(ui::constants::ScrollBarType type) override;

    // --- IJEXTableObject ---
    void initialize(std::int64_t rows, std::int64_t columns) override;
    void setColumnName(std::int64_t column, const string_t& name) override;
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override;
    std::int64_t appendRow() override { return -1; }
    bool getBreakKey(std::int64_t column, std::int64_t& priority, KeyBreakTiming& timing) const override;
    void sendKeyBreak(std::int64_t& row, std::int64_t column) override;
    std::int64_t getRows() const override;
    std::int64_t getColumns() const override;
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;
    // A number field reads the number of its text: a copied number comes to it as its value.
    bool takesCellValue(std::int64_t column) const override;

protected:
    void onCloning(IJEXObject& clone) const override;
    void onSyncing(bool& heavy) override;
    Variant fncInputOperator(std::vector<Variant>&& args) override;

    // The region the record stands in; null elsewhere.
    PrintRegionObject* parentRegion() const;

private:
    struct ColumnIndex {
        struct Entry {
            Reference::Weak<IJEXObject> object;
            std::int64_t first = 0;
            std::int64_t end = 0;
        };
        std::vector<Entry> entries;
        std::int64_t columnCount = 0;
        // Calls the function with each column's field and number until it answers false.
        void eachColumn(const std::function<bool(ui::DisplayObject&, std::int64_t)>& visit) const;
    };

    const ColumnIndex& buildColumnIndex() const;
    void clearColumnIndex() const { mColumnIndex.reset(); }
    // The record that holds a row: an array element by index, or the record itself.
    PrintRecordObject* rowRecord(std::int64_t row) const;
    // On a prototype: whether the row of its array is kept as texts (has no record yet).
    bool isValueRow(std::int64_t row) const;
    // One row's fields; valueRow >= 0 takes the texts of that row of this prototype's table.
    void drawRow(QPainter* painter, std::int64_t page, std::int64_t horizontalPage, std::int64_t x, std::int64_t y,
                 std::int64_t width, std::int64_t height, const std::vector<std::int64_t>& columnWidths,
                 const std::vector<bool>& suppress, std::int64_t valueRow);
    bool isShown() const;
    void noteShownChange(bool before);

    QPointer<QJEXPrintRecordFrame> mFrame;
    bool mNeedRecalc = false;
    mutable std::unique_ptr<ColumnIndex> mColumnIndex;
    std::unique_ptr<PrintRowValues> mRowValues;

    JEX_CORE_CLASS_GLUE(PrintRecordObject)
};

} // namespace jex::objects::printing
