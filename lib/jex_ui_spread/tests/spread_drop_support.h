#pragma once

// A sheet that takes every kind of drop and reports its drop, change and error events, with a
// drag source whose payload the tests drop on it through synthetic drag events.

#include "synthetic_drop.h"
#include "ui_script_support.h"

#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QMimeData>

#include <algorithm>
#include <string>
#include <vector>

namespace jex::test {

using namespace objects::spread;
using objects::ui::DragSourceObject;

constexpr Qt::DropActions kBoth = Qt::CopyAction | Qt::MoveAction;

class SpreadDrop : public UiScript {
protected:
    SpreadDrop() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    // A 12 × 3 sheet taking every kind with both actions, with more members; column A holds
    // "r1".."r12".
    SpreadObject* open(const std::string& more = std::string()) {
        run("Spread s { x = 0; y = 0; width = 500; height = 400; maxRows = 12; maxColumns = 3;\n"
            "  acceptDrop = 775;\n" + more + "\n"
            "  function onDropped(e) { root.out.report(\"dropped\", e.type, e.row, e.column, e.topRow,\n"
            "    e.leftColumn, e.isSelfDrop); if (e.type == 1) root.out.report(\"files\", e.data.length); }\n"
            "  function onChange(e) { root.out.report(\"change\", e.row, e.column); }\n"
            "  function onOperationError(e) { root.out.report(\"error\", e.reason, e.row, e.column); } }\n"
            "DragSource ds { }\n");
        auto* s = dynamic_cast<SpreadObject*>(object("s"));
        fill(s);
        base().show();
        return s;
    }
    static void fill(SpreadObject* s) {
        for (int r = 0; r < 12; ++r)
            s->sheet().cell(r, 0)->setValue(Primitive::String(string_t(QStringLiteral("r%1").arg(r + 1))));
        s->undoClear();
    }
    DragSourceObject& source() {
        const Reference::Local<IJEXObject> ds = context().rootObject()->getChild(symbol_t(string_t(u"ds")));
        return *dynamic_cast<DragSourceObject*>(ds.get());
    }
    // The drag map a sheet's drag carries, with the area and source given as script text.
    void dragMap(const std::string& range, const std::string& sourceObject, int offsetX = 0, int offsetY = 0,
                 bool autoInsert = false) {
        ASSERT_EQ(run("var m = new Map(); m[\"range\"] = " + range + "; m[\"sourceObject\"] = " + sourceObject +
                      "; m[\"offsetIndexX\"] = " + std::to_string(offsetX) +
                      "; m[\"offsetIndexY\"] = " + std::to_string(offsetY) +
                      "; m[\"offsetVisualX\"] = 3; m[\"offsetVisualY\"] = 4; m[\"autoInsertMode\"] = " +
                      (autoInsert ? "true" : "false") + ";\n"
                      "ds.setObject(m);\n"),
                  std::vector<std::string>{});
    }
    // A point in the 0-based cell, in its upper or lower half.
    static QPoint inCell(SpreadObject* s, int row, int column, bool upper) {
        const QRect r = s->view()->visualRect(s->view()->model()->index(row, column));
        return QPoint(r.center().x(), upper ? r.top() + 2 : r.bottom() - 2);
    }
    Qt::DropAction drop(SpreadObject* s, const QMimeData& data, QPoint at, Qt::KeyboardModifiers mods = {}) {
        return dropOn(s->view()->viewport(), data, at, mods);
    }
    Qt::DropAction dropOn(QWidget* target, const QMimeData& data, QPoint at, Qt::KeyboardModifiers mods = {}) {
        lines.clear();
        const Qt::DropAction taken = syntheticDrop(target, data, kBoth, mods, at);
        sync();
        // The reporter quotes the handlers' labels.
        for (std::string& line : lines)
            line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
        return taken;
    }
    static std::vector<std::string> columnA(SpreadObject* s) {
        std::vector<std::string> texts;
        for (int r = 0; r < 12; ++r) {
            const SpreadCell* cell = static_cast<const SpreadSheet&>(s->sheet()).cellRef(r, 0);
            texts.push_back(cell ? cell->value().toQString().toStdString() : std::string());
        }
        return texts;
    }
    static SpreadRangeArray rowsSelected(int first, int last) {
        SpreadRangeArray a;
        a.push_back(SpreadRange(first, -1, last, -1));
        return a;
    }
};


} // namespace jex::test
