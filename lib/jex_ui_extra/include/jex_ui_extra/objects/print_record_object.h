#pragma once

// The script class "JEX::Common::Printing::PrintRecord": the record band of a print region.
// Its text, header and image fields (or arrays of them) are its columns; a record array has
// one row per element. It is a table: `<<` copies any table into it, with "KeyBreak" where
// the region header's key columns change. On screen it lays its fields side by side with
// separator lines; on paper the region has it draw one data row at a time.

#include <jex_ui/objects/container_object.h>

#include <jex_core/class_glue.h>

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
    bool isShown() const;
    void noteShownChange(bool before);

    QPointer<QJEXPrintRecordFrame> mFrame;
    bool mNeedRecalc = false;
    mutable std::unique_ptr<ColumnIndex> mColumnIndex;

    JEX_CORE_CLASS_GLUE(PrintRecordObject)
};

} // namespace jex::objects::printing
