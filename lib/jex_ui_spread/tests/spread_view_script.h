#pragma once

// A script's sheet driven through its view: the fixture runs the script (which makes the
// Spread "s"), and addresses cells, the cursor and the user's selection 1-based as the
// tests write them.

#include "ui_script_support.h"

#include <jex_ui_spread/extras/spread_model.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace jex::test {

class SpreadViewScript : public UiScript {
protected:
    explicit SpreadViewScript(const char* source) : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run(source);
        sheet = dynamic_cast<objects::spread::SpreadObject*>(object("s"));
        sync();
        lines.clear();
    }

    QModelIndex cell(int row, int column) const { return sheet->model()->index(row - 1, column - 1); }
    // The cursor at the cell, selected alone.
    void at(int row, int column) {
        sheet->view()->selectionModel()->setCurrentIndex(cell(row, column), QItemSelectionModel::ClearAndSelect);
    }
    // The user's block in the view.
    void select(int top, int left, int bottom, int right,
                QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect) {
        sheet->view()->selectionModel()->select(QItemSelection(cell(top, left), cell(bottom, right)), how);
    }
    std::pair<int, int> current() const {
        const QModelIndex index = sheet->view()->currentIndex();
        return {index.row() + 1, index.column() + 1};
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(sheet->view(), key, mods); }
    // Typed input into the cell, as an edit of the user commits it.
    bool put(std::int64_t row, std::int64_t column, const char16_t* text) {
        return sheet->setFormulaOrValue(row - 1, column - 1, Primitive::String(string_t(text)), false,
                                        objects::spread::UNDOPUSH_CLEAR, true);
    }
    const objects::spread::SpreadCell* stored(std::int64_t row, std::int64_t column) const {
        return std::as_const(sheet->sheet()).cellRef(row - 1, column - 1);
    }
    Primitive value(std::int64_t row, std::int64_t column) const {
        const objects::spread::SpreadCell* c = stored(row, column);
        return c ? c->value() : Primitive();
    }
    // The lines reported since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    objects::spread::SpreadObject* sheet = nullptr;
};

} // namespace jex::test
