// The display object's static pickers: calculator, calendar, colour and font dialogs run modally
// without a parent. Each rethrows what a script raised for the actor meanwhile and answers
// void when the dialog was not accepted.

#include <jex_ui/objects/display_object.h>

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/font_object.h>
#include <jex_ui/widgets/calculator_dialog.h>
#include <jex_ui/widgets/calendar_dialog.h>

#include "base/ui_declaration.h"
#include "widgets/font_dialog.h"

#include <jexrt/runtime/actor_context.h>

#include <QColorDialog>
#include <QDateTime>

namespace jex::objects::ui {

namespace {

// The geometry arguments from index `at`: x and y move the dialog (y is 0 when only x is
// given), width and height resize it (a missing height keeps the dialog's own).
void placeDialog(QDialog& dialog, const std::vector<Variant>& args, std::size_t at, bool sized) {
    if (args.size() > at)
        dialog.move(int(args[at].toInteger()), args.size() > at + 1 ? int(args[at + 1].toInteger()) : 0);
    if (sized && args.size() > at + 2)
        dialog.resize(int(args[at + 2].toInteger()),
                      args.size() > at + 3 ? int(args[at + 3].toInteger()) : dialog.height());
}

void titleDialog(QDialog& dialog, const std::vector<Variant>& args, std::size_t at) {
    if (args.size() > at)
        dialog.setWindowTitle(args[at].toString().q_str());
}

// Runs the dialog and rethrows an exception a script raised for the actor while it ran.
bool runModally(ActorContext& context, QDialog& dialog) {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    context.checkAndRethrowException();
    return accepted;
}

QDate dateArgument(const Variant& value) {
    const QDateTime date = *value.toPrimitive().toDate();
    if (!date.isValid())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return date.date();
}

} // namespace

Variant DisplayObject::fncShowCalculator(ActorContext& context, std::vector<Variant>&& args) {
    CalculatorDialog dialog(nullptr, args.empty() ? 0.0 : args[0].toNumber());
    titleDialog(dialog, args, 1);
    dialog.resize(300, 300);
    placeDialog(dialog, args, 2, true);
    if (!runModally(context, dialog))
        return Variant();
    return Variant(Primitive::Number(dialog.getValue()));
}

// Every date Qt knows is selectable unless the script narrows the range.
Variant DisplayObject::fncShowCalendar(ActorContext& context, std::vector<Variant>&& args) {
    QDate minimum = QDate::fromJulianDay(-784350574879);
    QDate maximum = QDate::fromJulianDay(784354017364);
    const QDate current = args.size() > 0 ? dateArgument(args[0]) : QDate();
    if (args.size() > 2)
        minimum = dateArgument(args[2]);
    if (args.size() > 3)
        maximum = dateArgument(args[3]);
    CalendarDialog dialog;
    dialog.setDateRange(minimum, maximum);
    if (current.isValid())
        dialog.setDate(current);
    titleDialog(dialog, args, 1);
    placeDialog(dialog, args, 4, true);
    if (!runModally(context, dialog))
        return Variant();
    return Variant(Primitive::Date(date_t(QDateTime(dialog.selectedDate(), QTime(0, 0), Qt::LocalTime))));
}

Variant DisplayObject::fncShowColorPicker(ActorContext& context, std::vector<Variant>&& args) {
    QColorDialog dialog;
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    if (const auto* color = args.empty() ? nullptr : dynamic_cast<const ColorObject*>(args[0].object()))
        dialog.setCurrentColor(color->getQColor());
    titleDialog(dialog, args, 1);
    placeDialog(dialog, args, 2, false);
    if (!runModally(context, dialog))
        return Variant();
    return Variant(ColorObject::fromQColor(context, dialog.currentColor()));
}

Variant DisplayObject::fncShowFontSelector(ActorContext& context, std::vector<Variant>&& args) {
    FontDialog dialog;
    if (const auto* font = args.empty() ? nullptr : dynamic_cast<const FontObject*>(args[0].object()))
        dialog.setCurrentFont(font->getQFont());
    titleDialog(dialog, args, 1);
    placeDialog(dialog, args, 2, true);
    if (!runModally(context, dialog))
        return Variant();
    return Variant(FontObject::fromQFont(context, dialog.currentFont()));
}

} // namespace jex::objects::ui
