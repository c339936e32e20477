// The sheet's script methods loadText and saveText: the whole sheet from and to delimited
// text through script reader and writer objects.

#include <jex_ui_spread/objects/spread_object.h>

#include "spread_text_arguments.h"

#include <jex_ui_spread/exceptions/spread_errors.h>
#include <jex_ui_spread/extras/spread_constants.h>
#include <jex_ui_spread/extras/spread_undo.h>

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/typeinfo.h>

namespace jex::objects::spread {

TextArguments textArguments(ActorContext& context, std::vector<Variant>& args) {
    TextArguments out;
    if (args[0].isReference())
        out.object = args[0].toReference(context, TypeInfo());
    out.delimiters = TextDelimiters(args[1].toString().q_str(), args[2].toString().q_str(), args[3].toString().q_str());
    out.flags = args[4].toInteger();
    return out;
}

void raiseTextLoadRefusal(const SpreadSheet::LoadResult& result) {
    if (result.error == constants::OPERATIONERROR_CROSSINGMERGEDCELL)
        throw exceptions::UI::Spread::CopyBuffer_CrossingToMergedCells();
    if (result.error == constants::OPERATIONERROR_CELLLOCKED)
        throw exceptions::UI::Spread::CopyBuffer_Locked();
}

Variant SpreadObject::fncLoadText(std::vector<Variant>&& args) {
    const TextArguments a = textArguments(context(), args);
    const string_t text = SpreadSheet::getStringFromReader(a.object);
    commitOpenEditor();
    // The whole sheet takes the text's size; locks are kept.
    const SpreadSheet::LoadResult result =
        mSheet.loadText(SpreadRange(), text, a.delimiters, a.flags & 1, a.flags & 2, a.flags & 4, true, false,
                        UNDOPUSH_CLEAR, std::int64_t(std::uint8_t(context().apiVersion())),
                        [this] { beginReplacingContent(); });
    raiseTextLoadRefusal(result);
    if (result.loaded)
        updateAll();
    return Variant();
}

Variant SpreadObject::fncSaveText(std::vector<Variant>&& args) {
    const TextArguments a = textArguments(context(), args);
    if (!a.object)
        throw exceptions::Core::Exchange_InvalidWriterObject();
    // From A1 to the last row and the last column that hold data, hidden lines included.
    const std::int64_t lastRow = mSheet.lastDataRow(false), lastColumn = mSheet.lastDataColumn(false);
    if (lastRow < 0 || lastColumn < 0)
        throw exceptions::UI::Spread::General_NoData();
    mSheet.saveText(context(), SpreadRange(1, 1, lastRow + 1, lastColumn + 1), a.object, a.delimiters, a.flags & 4,
                    a.flags & 8, a.flags & 16, a.flags & 32);
    return Variant();
}

} // namespace jex::objects::spread
