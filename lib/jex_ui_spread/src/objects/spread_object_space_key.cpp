// The space key on a check box or button cell: the value changes at once, the cell looks
// pressed for a moment, and "CheckChanged" or "Pushed" follows when the push ends. The mouse's
// pushes step the value the same way (the click then reports it).

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

namespace jex::objects::spread {

void SpreadObject::connectSpaceKey() {
    mView->eachView([this](JEXSpreadViewBase* pane) {
        QObject::connect(pane, &JEXSpreadViewBase::jexSpaceKey, pane,
                         inContext(context(), [this, pane](int row, int column) { pushBySpace(pane, row, column); }),
                         Qt::DirectConnection);
        QObject::connect(pane, &JEXSpreadViewBase::jexCellPush, pane,
                         inContext(context(), [this](int row, int column) { pushCell(row, column); }), Qt::DirectConnection);
    });
}

void SpreadObject::pushBySpace(JEXSpreadViewBase* pane, std::int64_t row, std::int64_t column) {
    const SpreadStyle& look = mSheet.cellStyle(row, column);
    const bool checkBox = look.cellType == constants::CheckBox;
    if (!checkBox && look.cellType != constants::Button)
        return;
    if (mSheet.isLocked(row, column, true)) {
        jexEditError(row, column, constants::OPERATIONERROR_CELLLOCKED);
        return;
    }
    const QModelIndex index = mModel->index(int(row), int(column));
    const auto raise = inContext(context(), [this, row, column](const char16_t* name, const Primitive& value) {
        jexButtonEvent(symbol_t(string_t(name)), row, column, value);
    });
    if (!checkBox && !look.toggle) {
        pane->holdKeyPush(index, [raise] { raise(u"Pushed", Primitive::Boolean(false)); });
        return;
    }
    const Primitive value = pushCell(row, column);
    if (checkBox)
        pane->holdKeyPush(index, [raise, value] { raise(u"CheckChanged", value); });
    else
        raise(u"Pushed", value);
}

// A check box steps 0 -> 1 -> 0, or with three states 0 -> 2 -> 1 -> 0; a toggle button flips
// its boolean (true when it holds none). The value is stored as the user's change.
Primitive SpreadObject::pushCell(std::int64_t row, std::int64_t column) {
    const SpreadStyle& look = mSheet.cellStyle(row, column);
    const bool checkBox = look.cellType == constants::CheckBox;
    const bool threeState = look.threeState;
    const SpreadCell* stored = std::as_const(mSheet).cellRef(row, column);
    const Primitive old = stored ? stored->value() : Primitive();
    Primitive value;
    if (checkBox) {
        const std::int64_t v = old.toInteger();
        value = Primitive::Integer(threeState ? (v == 0 ? 2 : v == 1 ? 0 : 1) : (v == 0 ? 1 : 0));
    } else {
        value = Primitive::Boolean(old.isBoolean() ? !old.toBoolean() : true);
    }
    setFormulaOrValue(row, column, value, false, UNDOPUSH_RECORD, true);
    setChangeMade(true, true);
    regSyncUpdate();
    return value;
}

} // namespace jex::objects::spread
