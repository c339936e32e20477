#pragma once

// Whether a Qt style sheet could style a widget itself: a cheap reading of its selectors that
// errs towards "yes", so that rules a widget needs only under a sheet can be left off it.

#include <QString>

class QWidget;

namespace jex::objects::ui {

// False only when no rule of the sheet can select the widget: every selector's last part names
// another object, a class the widget is not, or one of a widget's parts ("::"). Declarations
// without a selector, at-rules and text that does not read as rules count as reaching it.
bool styleSheetMayStyle(const QString& sheet, const QWidget& widget);

} // namespace jex::objects::ui
