#pragma once

// One cell of a sheet: its value (for an error cell the error's display name), error value,
// own style, formula text, tag, comment, rich text and lock; and the worksheet's conversions
// of typed text and values, its sort order of cells and the cell's XML element.

#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_formula_node.h>
#include <jex_ui_spread/extras/spread_index.h>
#include <jex_ui_spread/extras/spread_xml_element.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QCollatorSortKey>
#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>

#include <cstdint>
#include <memory>
#include <set>

namespace jex::objects::spread {

// What the sheet keeps of a formula beside its text: the parsed formula (no root when the text
// is no valid formula), its script text and the ranges it refers to; and, for any cell, the
// positions of the formula cells that refer to it. Only cells that take part hold one.
struct SpreadCellLinks {
    SpreadFormula parsed;
    // The script, and the cell's formula text, are written when first read after the parsed
    // formula changed: edits that move many formulas re-base them all, while few are shown or
    // run before the next edit.
    mutable string_t script;
    mutable bool scriptStale = false;
    bool textStale = false;
    SpreadRangeArray referRanges;
    std::set<SpreadIndex> affectTo;
    // The ordering walk's marks: the walk that last entered the cell, whether it finished it,
    // the order it entered it in and the earliest entered cell of its circle still open that
    // the cell reaches, whether the cell's circle is still open, and whether the cell lies on a
    // circle of formulas that refer round to themselves.
    mutable std::uint64_t visitWalk = 0;
    mutable std::uint32_t visitOrder = 0;
    mutable std::uint32_t visitLow = 0;
    mutable bool visitDone = false;
    mutable bool visitOpen = false;
    mutable bool visitCircular = false;

    // No formula any more; the cells that refer here stay.
    void clearFormula() {
        parsed = SpreadFormula();
        script = string_t();
        scriptStale = false;
        textStale = false;
        referRanges.clear();
    }
};

class SpreadCell {
public:
    static constexpr bool DEFAULT_LOCK = false;

    SpreadCell() = default;
    explicit SpreadCell(bool lock) : mLock(lock) {}
    // The cells that refer to a cell belong to its position: a copy takes the formula but not
    // them, and copying onto a cell keeps its own. Moving a cell takes them along.
    SpreadCell(const SpreadCell& other);
    SpreadCell& operator=(const SpreadCell& other);
    SpreadCell(SpreadCell&&) noexcept = default;
    SpreadCell& operator=(SpreadCell&&) noexcept = default;
    ~SpreadCell();

    const Primitive& value() const { return mValue; }
    constants::ErrorType errorType() const { return mErrorType; }
    const string_t& formula() const {
        if (mLinks && mLinks->textStale)
            writeFormulaText();
        return mFormula;
    }
    const string_t& tag() const { return mTag; }
    const string_t& comment() const { return mComment; }
    const string_t& html() const { return mHtml; }
    bool lock() const { return mLock; }
    bool isError() const { return mErrorType != constants::ERROR_NONE; }
    bool isFormula() const { return !mFormula.empty(); }
    bool hasHtml() const { return !mHtml.empty(); }

    // Clears the error; formula and rich text stay.
    void setValue(const Primitive& value);
    void setValue(Primitive&& value);
    // A non-zero type replaces the value with the error's display name.
    void setErrorType(std::int64_t type);
    // The value becomes the markup's plain text; text that is no markup is read as one block.
    void setHtml(const string_t& html);
    void clearHtml() { mHtml = string_t(); }
    // The formula text as entered, in R1C1 or A1 style; only the text (files and undo records
    // carry it so). SpreadSheet::setFormula also parses it and links the cell.
    void setFormula(const string_t& formula, bool r1c1 = false) {
        mFormula = formula;
        mFormulaR1C1 = r1c1;
        if (mLinks)
            mLinks->textStale = false;
    }
    // The text becomes the parsed formula's, written in its own style when next read.
    void formulaTextChanged() {
        mFormulaR1C1 = mLinks && !mLinks->parsed.a1Style;
        if (mLinks)
            mLinks->textStale = true;
    }
    bool isFormulaR1C1() const { return mFormulaR1C1; }
    // The parsed part, null without a valid formula; the script text (empty likewise).
    const SpreadFormula* parsedFormula() const { return mLinks && mLinks->parsed.valid() ? &mLinks->parsed : nullptr; }
    // A formula text that did not parse: the cell keeps it, never computes it, and holds the
    // error value below, which the formulas that read the cell take up. A workbook reader shows
    // such a formula so (LibreOffice's Err:5xx goes into a workbook as #VALUE!).
    bool refusedFormula() const { return isFormula() && !parsedFormula(); }
    static constexpr constants::ErrorType REFUSED_FORMULA_ERROR = constants::ERROR_VALUE;
    // The error of a formula that lies on a circle of formulas referring round to themselves,
    // which no order computes (LibreOffice's Err:522, written into a workbook as #VALUE!).
    static constexpr constants::ErrorType CIRCULAR_FORMULA_ERROR = constants::ERROR_VALUE;
    // Translated when first read after the formula changed, with the functions of the table
    // given taking cell references.
    const string_t& script(const SpreadReferenceFunctions& functions) const;
    const SpreadRangeArray& referRanges() const;
    const std::set<SpreadIndex>& affectTo() const;
    SpreadCellLinks* links() const { return mLinks.get(); }
    SpreadCellLinks& makeLinks();
    void setComment(const string_t& comment) { mComment = comment; }
    void setTag(const string_t& tag) { mTag = tag; }
    void setLock(bool lock) { mLock = lock; }

    // The cell's own style object, empty when it has none.
    Reference::Local<SpreadStyleObject> style() const { return mStyle.get(); }
    const SpreadStyleObject::CStrongRef& styleRef() const { return mStyle; }
    void setStyle(const SpreadStyleObject::CStrongRef& style) { mStyle = style; }
    void setStyle(SpreadStyleObject::CStrongRef&& style) { mStyle = std::move(style); }
    void changeStrongHolder(const IJEXObject& holder) { mStyle.changeStrongHolder(holder); }

    std::int64_t dataType() const;
    static std::int64_t dataTypeOfPrimitive(const Primitive& value);
    bool isEmpty() const;
    // Holds nothing a cell just made holds not: no value, error, style, formula, tag, comment,
    // rich text or link.
    bool isFresh() const;
    // The editor kind the style asks for: the number-or-date editor (4) only for numbers
    // and dates, the text editor (2) for anything else.
    std::int64_t editType(std::int64_t wanted) const;

    // The value with a date as its serial number.
    Primitive cellValue() const;
    Primitive cellValueNumber(bool* ok = nullptr) const { return toExcelNumber(mValue, ok); }
    Primitive cellValueString() const { return Primitive::String(toExcelString(mValue)); }

    // Typed text to a value: date text, plain numbers, then numbers as a worksheet reads them;
    // anything else stays the text as typed.
    static Primitive primitive(const string_t& text, std::int64_t maxTwoDigitYear, std::int64_t numberType,
                               bool fold);
    static Primitive primitive(const string_t& text, std::int64_t maxTwoDigitYear, bool fold) {
        return primitive(text, maxTwoDigitYear, constants::NUMBERTYPE_AUTO, fold);
    }
    static Primitive toExcelNumber(const Primitive& value, bool* ok = nullptr);
    static string_t toExcelString(const Primitive& value);

    static const string_t& errorNameFromType(std::int64_t type);
    static std::int64_t errorTypeFromName(const string_t& name);
    // Raises the failed-formula error of the type, which carries the type as "spread.errno".
    [[noreturn]] static void throwError(std::int64_t type);

    // Empty cells last in both directions; else numbers, texts, booleans, errors.
    bool compareLessThan(const SpreadCell& other, bool ascending) const;
    // The ascending order of two cells of one data type: negative when this one goes first, 0
    // when they are level; texts by compareTexts, dates as serials.
    int compareOrder(const SpreadCell& other) const;

    // The order of two texts as the locale's collation has it, case ignored and accents
    // counted: negative when a goes first, 0 when they are level. Every road that orders texts
    // of cells (a sort, COUNTIF's ordering criteria, the comparison operators) uses it.
    static int compareTexts(const QString& a, const QString& b);
    // The key of a text under that collation, for a sort that compares each text many times:
    // two keys compare as compareTexts of their texts.
    static QCollatorSortKey textSortKey(const QString& text);

    // The worksheet's comparison of two operands: empty and any kind equal its kind's empty
    // value; numbers by value, texts ignoring case, booleans; no value of one kind equals one of
    // another.
    static bool equalOperands(const Primitive& left, const Primitive& right);
    // Their order (negative when left comes first): numbers before texts before booleans, each
    // kind by its own rule, texts as a sort orders them.
    static int compareOperands(const Primitive& left, const Primitive& right);
    // Whether an order found by compareOperands satisfies the operator ">", ">=", "<" or "<=".
    static bool orderHolds(int order, const string_t& op);

    // True when a child element was written (always without skipping defaults).
    bool saveToXmlNode(QXmlStreamWriter& writer, const QString& name, const QXmlStreamAttributes& attributes,
                       bool skipDefaults) const;
    // Children that are missing or unreadable leave their fields; the formula text is kept as
    // read, unparsed.
    void loadFromXmlNode(const SpreadXmlElement& element, std::int64_t kind);

    // Same data type and equal values, dates as serials.
    friend bool operator==(const SpreadCell& a, const SpreadCell& b);
    friend bool operator!=(const SpreadCell& a, const SpreadCell& b) { return !(a == b); }

private:
    Primitive mValue;
    constants::ErrorType mErrorType = constants::ERROR_NONE;
    SpreadStyleObject::CStrongRef mStyle;
    void writeFormulaText() const;

    mutable string_t mFormula;
    bool mFormulaR1C1 = false;
    string_t mTag;
    string_t mComment;
    string_t mHtml;
    std::unique_ptr<SpreadCellLinks> mLinks;
    bool mLock = DEFAULT_LOCK;
};

} // namespace jex::objects::spread
