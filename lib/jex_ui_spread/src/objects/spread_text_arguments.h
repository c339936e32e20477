#pragma once

// What the sheet's and the range's text methods share: their arguments (a reader or writer,
// three delimiters, flags) and the errors a refused load raises.

#include <jex_ui_spread/extras/spread_delimited_text.h>
#include <jex_ui_spread/extras/spread_sheet.h>

#include <jexrt/runtime/reference.h>

#include <cstdint>
#include <vector>

namespace jex::objects::spread {

struct TextArguments {
    Reference::Local<IJEXObject> object;
    TextDelimiters delimiters;
    std::int64_t flags = 0;
};

// Arguments 0 to 4: the object (empty unless a reference), the cell, column and row delimiters
// (empty ones take the defaults), the flags.
TextArguments textArguments(ActorContext& context, std::vector<Variant>& args);
// CopyBuffer_CrossingToMergedCells or CopyBuffer_Locked for those refusals; others pass.
void raiseTextLoadRefusal(const SpreadSheet::LoadResult& result);

} // namespace jex::objects::spread
