// The space key on a check box or button cell: the value changes at once, the cell looks
// pressed for a moment, and "CheckChanged" or "Pushed" follows when the push ends.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/actor_context.h>

namespace jex::objects::spread {

void SpreadObject::connectSpaceKey() {
    mView->eachView([this](JEXSpreadViewBase* pane) {
        QObject::connect(pane, &JEXSpreadViewBase::jexSpaceKey, pane, [this, pane](int row, int column) {
            const ActorContextScope scope = context().enter();
            if (scope)
                pushBySpace(pane, row, column);
        }, Qt::DirectConnection);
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
    const bool toggle = look.toggle;
    const bool threeState = look.threeState;
    const SpreadCell* stored = std::as_const(mSheet).cellRef(row, column);
    const Primitive old = stored ? stored->value() : Primitive();
    const QModelIndex index = mModel->index(int(row), int(column));
    const auto raise = [this, row, column](const char16_t* name, const Primitive& value) {
        const ActorContextScope scope = context().enter();
        if (scope)
            jexButtonEvent(symbol_t(string_t(name)), row, column, value);
    };
    if (!checkBox && !toggle) {
        pane->holdKeyPush(index, [raise] { raise(u"Pushed", Primitive::Boolean(false)); });
        return;
    }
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
    if (checkBox)
        pane->holdKeyPush(index, [raise, value] { raise(u"CheckChanged", value); });
    else
        raise(u"Pushed", value);
}

} // namespace jex::objects::spread
