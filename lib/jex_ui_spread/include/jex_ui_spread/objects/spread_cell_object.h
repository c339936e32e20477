#pragma once

// The script class "JEX::Common::Spread::SpreadCell": one cell of a Spread object, a range whose
// bounds are that one index (or invalid). It adds the cell's tag, comment, formula and rich text,
// activation, scrolling into view, its style type and its own recalculation, and the data-type
// and error tests the worksheet functions ask of cell arguments.

#include <jex_ui_spread/objects/spread_range_object.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::spread {

class SpreadCellObject : public SpreadRangeObject {
public:
    SpreadCellObject(ActorContext& context, const Class& cls, const symbol_t& name);
    ~SpreadCellObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // The cell as the sheet stores it, made for no one; null for an invalid index or outside
    // the sheet.
    const SpreadCell* cellRef() const;
    // The same cell, made when needed.
    SpreadCell* cell() const;

    string_t tag() const;
    string_t comment() const;
    string_t html() const;
    // Without the leading "=", in the Spread's reference style.
    string_t formula() const;
    void setTag(const string_t& text);
    void setComment(const string_t& text);
    // Stores, evaluates at once and queues the cells that refer to it; an invalid text raises
    // Arithmetic_SpreadFormulaInvalid after the sheet has kept it.
    void setFormula(const string_t& text);
    void setHtml(const string_t& text);

    Variant cellValue() const override;
    // 0 empty, 1 number, 2 text, 3 boolean, 4 error; 0 outside the sheet.
    std::int64_t dataType() const;
    std::int64_t errorType() const;
    bool isError() const;

protected:
    void onCloning(IJEXObject& target) const override;
    Variant fncActivate(std::vector<Variant>&& args);
    Variant fncEnsureVisible(std::vector<Variant>&& args);
    Variant fncGetStyleType(std::vector<Variant>&& args) const;
    Variant fncReCalc(std::vector<Variant>&& args);

private:
    // The cell's 0-based position; the fatal invariant check of a cell object's bounds.
    std::int64_t sheetRow() const;
    std::int64_t sheetColumn() const;

    JEX_CORE_CLASS_GLUE(SpreadCellObject)
};

} // namespace jex::objects::spread
