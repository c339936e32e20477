#pragma once

// The spreadsheet control's bindings of the sheet's look, selection, scrolling, editing and
// cursor properties, which the class binding adds to its own.

#include <jexrt/runtime/property.h>
#include <jexrt/runtime/typeinfo.h>

#include <QString>

#include <vector>

namespace jex::objects::compatible {

struct SpreadPropertyBinding {
    QString name;
    Property::Getter get;
    Property::Setter set;
    TypeInfo type;
};

std::vector<SpreadPropertyBinding> sheetSettingProperties();

} // namespace jex::objects::compatible
