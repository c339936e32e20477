#pragma once

// The script class "JEX::Common::Core::CsvDocument": a table of text cells with a column
// count, optional column names and a separator, read from and written as CSV text. Other
// objects exchange rows with it through the runtime's table interface.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/interfaces/table_interface.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace jex::objects::core {

class CsvDocumentObject : public Object, public IJEXTableObject {
public:
    // One row: its cells in order. A cell never holds U+0000: only the text before it is kept.
    class CsvRow {
    public:
        std::int64_t getColumns() const { return static_cast<std::int64_t>(mCells.size()); }
        // The cell, or false and the empty text outside the row.
        bool getColumn(std::int64_t index, string_t& text) const;
        // Appends empty cells up to the index; false for a negative index.
        bool setColumn(std::int64_t index, const string_t& text);
        // An empty cell before the index, or at the end for one outside the row.
        bool addColumn(std::int64_t index);
        bool delColumn(std::int64_t index);
        // Room for this many cells, so that a row of a known width allocates once.
        void reserve(std::size_t cells) { mCells.reserve(cells); }

    private:
        std::vector<string_t> mCells;
    };

    // A column name split for the flexible grid: "price.value.x" is the name "price" and the
    // property "value"; a name without a full stop has no property.
    class CsvColumnName {
    public:
        CsvColumnName() = default;
        explicit CsvColumnName(const string_t& text);

        symbol_t mName;
        symbol_t mProperty;
        bool mFlag = true;
    };

    // One row test: the cell at `column` against `value`, or against the row's cell at
    // `refColumn` when that is 0 or more. `op`: 0 "==", 1 "!=", 2 ">", 3 ">=", 4 "<", 5 "<=".
    struct FIND_KEY {
        std::int64_t column = 0;
        std::int32_t numeric = 0;
        std::int32_t op = 0;
        std::int64_t refColumn = -1;
        string_t value;
    };
    using FindKeys = std::vector<FIND_KEY>;

    struct SORT_KEY {
        bool descending = false;
        bool numeric = false;
        std::int64_t column = 0;
    };

    CsvDocumentObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~CsvDocumentObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    // The literal parser "CSV": the text after its first line end read into a new document
    // (strict unless in compatibility mode), the options naming its first columns.
    static Reference::Local<IJEXObject> customParser(ActorContext& context, const string_t& text,
                                                     const std::vector<string_t>& options);

    // Editing; each notifies the property it changes ("columns", "rows").
    void addColumn(std::int64_t index);
    void addRow(std::int64_t index);
    void delColumn(std::int64_t index);
    void delRow(std::int64_t index);
    void clearAll();
    void truncate(std::int64_t count);

    const std::vector<string_t>& getColumnNames() const { return mColumnNames; }
    const std::deque<CsvRow>& getRow() const { return mRows; }

    // Appends the rows of CSV text and sets the column count to the first row's width. In
    // strict mode a wider row raises Access_ColumnCountMismatch; a cell followed by more
    // text raises Syntax_ParsingError. Sends no notification.
    // Only rows that pass the filter are kept; the first row read sets the width either way.
    bool parse(string_t&& text, long long& line, long long& column, const FindKeys& filter, bool strict);
    // The same for the bytes of a reader or a response, read as UTF-8 as from_utf8 reads them;
    // bytes that are no UTF-8 read as U+FFFD, which a W line of `member` ("CsvDocument.load")
    // says, naming the first.
    bool parse(const QByteArray& utf8, long long& line, long long& column, const FindKeys& filter, bool strict,
               const char* member = "CsvDocument");
    // The rows that pass the filter as CSV text, one LF-ended line each, handed to the sink in
    // chunks of at most 101 lines.
    void toString(const FindKeys& filter, const std::function<void(string_t&&)>& sink) const;
    // One cell as the writer puts it after `line`: enclosed in quotes, its quotes doubled, when it
    // holds the separator, a quote, CR or LF, so that it reads back as the same one cell.
    static void appendCell(QString& line, const string_t& cell, char16_t separator);

    // Key texts: the script arguments from `first` on, one key each; a key naming a column that
    // no name matches is left out.
    FindKeys parseKey(std::int64_t first, std::vector<Variant>&& args) const;
    // The data form of `replace`: "[N]" copies cell N, any other text (backslash escapes
    // removed) is the value; the empty list for a malformed reference.
    FindKeys parseRep(const string_t& text) const;
    // Whether the row passes every key.
    bool compareKey(const FindKeys& keys, const CsvRow& row) const;

    // The table interface.
    void initialize(std::int64_t rows, std::int64_t columns) override;
    void setColumnName(std::int64_t column, const string_t& name) override;
    void setCell(std::int64_t row, std::int64_t column, const string_t& value) override;
    std::int64_t appendRow() override;
    std::int64_t getRows() const override { return static_cast<std::int64_t>(mRows.size()); }
    std::int64_t getColumns() const override { return mColumns; }
    string_t getColumnName(std::int64_t column) override;
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override;

    void onCloning(IJEXObject& target) const override;

protected:
    // "<<": from a table (a CSV document is copied whole, its separator aside) or an array
    // (one row per element); ">>": into a table. Anything else goes to the base operators.
    Variant fncInputOperator(std::vector<Variant>&& args) override;
    Variant fncOutputOperator(std::vector<Variant>&& args) const override;

private:
    // The rows the lexer gives, as parse describes.
    template <typename Lexer>
    void readRows(Lexer& lexer, const FindKeys& filter, bool strict);
    void copyTableFrom(const CsvDocumentObject& source);
    void fillFromArray(IJEXArrayHolder& array);

    Variant constructor(std::vector<Variant>&& args);
    Variant fncGetCell(std::vector<Variant>&& args) const;
    Variant fncSetCell(std::vector<Variant>&& args);
    Variant fncInsertColumn(std::vector<Variant>&& args);
    Variant fncInsertRow(std::vector<Variant>&& args);
    Variant fncDeleteColumn(std::vector<Variant>&& args);
    Variant fncDeleteRow(std::vector<Variant>&& args);
    Variant fncTruncate(std::vector<Variant>&& args);
    Variant fncParse(std::vector<Variant>&& args);
    Variant fncLoad(std::vector<Variant>&& args);
    Variant fncSave(std::vector<Variant>&& args) const;
    Variant fncSetColumnName(std::vector<Variant>&& args);
    Variant fncGetColumnName(std::vector<Variant>&& args) const;
    Variant fncClearColumnName(std::vector<Variant>&& args);
    Variant fncSetCells(std::vector<Variant>&& args);
    Variant fncGetCells(std::vector<Variant>&& args) const;
    Variant fncGetCellByName(std::vector<Variant>&& args) const;
    Variant fncSetCellByName(std::vector<Variant>&& args);
    Variant fncToString(std::vector<Variant>&& args);
    Variant fncClear(std::vector<Variant>&& args);
    Variant fncGet(std::vector<Variant>&& args);
    Variant fncFind(std::vector<Variant>&& args) const;
    Variant fncReplace(std::vector<Variant>&& args);
    Variant fncSort(std::vector<Variant>&& args);
    Variant fncSplice(std::vector<Variant>&& args);
    Variant fncMerge(std::vector<Variant>&& args);

    // A new, empty document of this class's kind: comma separator, no names.
    static Reference::Local<IJEXObject> makeDocument(ActorContext& context);
    // The first row index a query looks at.
    std::size_t startRow(std::int64_t requested) const;

    // The first column named like the text, ignoring ASCII case; -1 when none is.
    std::int64_t findColumn(const string_t& name) const;
    // The same, raising Access_InvalidColumnPosition when no column is named so.
    std::int64_t columnNamed(const string_t& name) const;

    std::int64_t mColumns = 0;
    std::vector<string_t> mColumnNames; // may be shorter than the column count
    std::deque<CsvRow> mRows;
    char16_t mSeparator = u',';

    JEX_CORE_CLASS_GLUE(CsvDocumentObject)
};

} // namespace jex::objects::core
