// The platform's Cut, Copy and Paste keys on the sheet run the clipboard on the user's selection.

#include <jex_ui_spread/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/extras/spread_view.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <QKeySequence>

namespace jex::objects::spread {

void SpreadObject::connectClipboardKeys() {
    mView->eachView([this](JEXSpreadViewBase* pane) {
        QObject::connect(pane, &JEXSpreadViewBase::jexClipboardKey, pane, inContext(context(), [this](int key) {
                             const SpreadRangeArray& ranges = mSheet.selectedRanges();
                             if (key == QKeySequence::Cut)
                                 clipboardCut(ranges, 0, true, UNDOPUSH_RECORD);
                             else if (key == QKeySequence::Copy)
                                 clipboardCopy(ranges, true);
                             else
                                 clipboardPaste(ranges, constants::CLIPBOARDPASTEOPTIONS_TILINGPASTE, 0, true,
                                                UNDOPUSH_RECORD);
                         }), Qt::DirectConnection);
    });
}

} // namespace jex::objects::spread
