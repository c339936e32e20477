// The display object's modal message box: the flags give the button set (bits 0 to 7), the
// icon (bits 8 to 11) and the default button (bits 12 to 15). Escape and the close button
// answer Cancel in every box, also in one without a Cancel button of its own.

#include <jex_ui/objects/display_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/widgets/message_box.h>

#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace jex::objects::ui {

namespace {

struct ButtonSet {
    std::int64_t flags;
    QMessageBox::StandardButtons buttons;
    // The default button for 0x1000, 0x2000 and 0x3000.
    std::array<QMessageBox::StandardButton, 3> defaults;
};

constexpr QMessageBox::StandardButton kNone = QMessageBox::NoButton;

const ButtonSet kButtonSets[] = {
    {1, QMessageBox::Ok, {QMessageBox::Ok, kNone, kNone}},
    {3, QMessageBox::Ok | QMessageBox::Cancel, {QMessageBox::Ok, QMessageBox::Cancel, kNone}},
    {18, QMessageBox::Retry | QMessageBox::Cancel, {QMessageBox::Retry, QMessageBox::Cancel, kNone}},
    {96, QMessageBox::Yes | QMessageBox::No, {QMessageBox::Yes, QMessageBox::No, kNone}},
    {98, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}},
};

QMessageBox::Icon iconOf(std::int64_t flags) {
    switch (flags & 0xF00) {
    case 0x100:
        return QMessageBox::Critical;
    case 0x200:
        return QMessageBox::Information;
    case 0x300:
        return QMessageBox::Question;
    case 0x400:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

// OK 0, Yes 2, No 3, Retry 4; Cancel, Escape and the close button 1.
std::int64_t resultOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return 0;
    case QMessageBox::Yes:
        return 2;
    case QMessageBox::No:
        return 3;
    case QMessageBox::Retry:
        return 4;
    default:
        return 1;
    }
}

} // namespace

Variant DisplayObject::fncMessageBox(std::vector<Variant>&& args) {
    const QString message = args.empty() ? QString() : args[0].toString().q_str();
    const QString title = args.size() > 1 ? args[1].toString().q_str() : QString();
    const std::int64_t flags = args.size() > 2 ? args[2].toInteger() : 0;
    QMessageBox box(mWidget.data());
    box.setWindowTitle(title);
    box.setText(message);
    box.setIcon(iconOf(flags));
    for (const ButtonSet& set : kButtonSets) {
        if (set.flags != (flags & 0xFF))
            continue;
        box.setStandardButtons(set.buttons);
        const std::int64_t which = (flags & 0xF000) >> 12;
        if (which >= 1 && which <= 3 && set.defaults[std::size_t(which - 1)] != kNone)
            box.setDefaultButton(set.defaults[std::size_t(which - 1)]);
    }
    // Other flags show OK alone, as Qt adds it to a box without buttons.
    if (box.standardButtons() == QMessageBox::NoButton)
        box.setStandardButtons(QMessageBox::Ok);
    // Qt would have Escape and the close button press No (or the only OK) of a box without
    // Cancel: a hidden Cancel is their button there.
    if (!(box.standardButtons() & QMessageBox::Cancel)) {
        QPushButton* closed = box.addButton(QMessageBox::Cancel);
        closed->hide();
        box.setEscapeButton(closed);
    }
    // Off screen nobody would close it: logged and answered as closed without a choice.
    const auto answer = QMessageBox::StandardButton(execMessageBox(box, LogType::ClsLib));
    context().checkAndRethrowException();
    return Variant(Primitive::Integer(resultOf(answer)));
}

} // namespace jex::objects::ui
