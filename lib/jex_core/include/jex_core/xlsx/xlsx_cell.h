#pragma once

// One cell of a worksheet: its type, value, format, formula and rich text.

#include <jex_core/xlsx/xlsx_format.h>

#include <QList>
#include <QString>
#include <QVariant>

namespace jex::xlsx {

// A run of rich text: its text and the font of the run (font attributes of a format).
struct RichRun {
    QString text;
    Format font;
};

class RichString {
public:
    RichString() = default;
    explicit RichString(const QString& plain) { mRuns.push_back({plain, Format()}); }

    void addRun(const QString& text, const Format& font) { mRuns.push_back({text, font}); }
    const QList<RichRun>& runs() const { return mRuns; }
    // Text with formatted runs (not one run without font).
    bool isRichString() const;
    QString toPlainString() const;
    bool operator==(const RichString& other) const;

private:
    QList<RichRun> mRuns;
};

// The cell types of SpreadsheetML, numbered as the wrappers publish them.
enum class CellType : int { Boolean = 0, Number = 1, Error = 2, SharedString = 3, String = 4, InlineString = 5 };

struct Formula {
    enum Type : int { None = -1, Normal = 0, Array = 1, DataTable = 2, Shared = 3 };
    Type type = None;
    // Without the leading "="; for a shared formula's dependent cell, adjusted to that cell.
    QString text;
    // The range of an array or shared formula.
    QString ref;
};

struct Cell {
    CellType type = CellType::Number;
    // A number (double), a boolean, a text; invalid for an empty cell.
    QVariant value;
    Format format;
    Formula formula;
    // For text cells: the runs (one plain run for plain text).
    RichString rich;

    bool hasFormula() const { return formula.type != Formula::None; }
    bool isString() const {
        return type == CellType::SharedString || type == CellType::String || type == CellType::InlineString;
    }
};

} // namespace jex::xlsx
