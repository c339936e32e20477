// The style editor's mouse input: hotspot clicks, the right button, the mouse pointer and drops.

#include <jex_ui/objects/style_edit_object.h>

#include "base/ui_declaration.h"

#include <jexrt/widgets/event_filter.h>

#include <QMimeData>

namespace jex::objects::ui {

void StyleEditObject::signalHotSpotClicked(const char16_t* event, int componentPos) {
    if (!mEdit)
        return;
    QJEXStyleEdit& edit = *mEdit;
    const auto styleAt = [&edit](long pos) { return long(edit.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos)); };
    const long length = edit.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long style = styleAt(componentPos) & 0x1F;
    QString word;
    if (componentPos >= 0) {
        // The whole run of the clicked character's style.
        long start = componentPos;
        while (start > 0 && (styleAt(start - 1) & 0x1F) == style)
            --start;
        long end = componentPos;
        while (end < length && (styleAt(end) & 0x1F) == style)
            ++end;
        const auto* bytes = reinterpret_cast<const char*>(edit.SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
        word = QString::fromUtf8(bytes + start, int(end - start));
    }
    EventArguments arguments;
    arguments.emplace(sym(u"style"), Variant(Primitive::Integer(style - 1)));
    arguments.emplace(sym(u"position"), Variant(Primitive::Integer(bytePositionToCharPosition(componentPos, componentText()))));
    arguments.emplace(sym(u"word"), Variant(Primitive::String(string_t(word))));
    sendEvent(self(), symbol_t(string_t(event)), std::move(arguments), nullptr);
}

// The component never sees the right button: the context menu comes through its own event.
bool StyleEditObject::performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    EditObject::performOnRButtonPress(pos, mods);
    return true;
}

Variant StyleEditObject::fncSetCursor(std::vector<Variant>&& args) {
    if (mEdit) {
        mEdit->SendScintilla(QsciScintilla::SCI_SETCURSOR, 0UL);
        mEdit->viewport()->unsetCursor();
    }
    return EditObject::fncSetCursor(std::move(args));
}

Variant StyleEditObject::fncResetCursor(std::vector<Variant>&& args) {
    Variant result = EditObject::fncResetCursor(std::move(args));
    if (mEdit)
        mEdit->SendScintilla(QsciScintilla::SCI_SETCURSOR, static_cast<unsigned long>(QsciScintilla::SC_CURSORNORMAL));
    return result;
}

// With flags 0 neither filter sees drags and the viewport keeps accepting them, so the
// component inserts dropped text itself.
void StyleEditObject::setAcceptDrop(std::int64_t flags) {
    QDnDEventFilter* viewportFilter = viewportDragFilter();
    if (eventFilter())
        eventFilter()->setProcessDragDrop(flags != 0);
    if (mEdit && viewportFilter) {
        mEdit->viewport()->removeEventFilter(viewportFilter);
        if (flags != 0)
            mEdit->viewport()->installEventFilter(viewportFilter);
    }
    EditObject::setAcceptDrop(flags);
    if (flags == 0 && mEdit)
        mEdit->viewport()->setAcceptDrops(true);
}

bool StyleEditObject::performOnDragEnter(const QMimeData* data, Qt::DropAction action) {
    if (acceptDrop() == 0 && data->hasText())
        return true;
    return EditObject::performOnDragEnter(data, action);
}

void StyleEditObject::performOnDropped(const QMimeData* data, Qt::DropAction action, Qt::KeyboardModifiers mods,
                                       Qt::MouseButtons buttons, const QPoint& pos) {
    if (acceptDrop() == 0 && data->hasText())
        return;
    EditObject::performOnDropped(data, action, mods, buttons, pos);
}

} // namespace jex::objects::ui
