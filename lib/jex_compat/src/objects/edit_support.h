#pragma once

// What the previous generation's edits share: the rule that colours a read-only edit's
// background by a colour number, the edit style that takes the place of the focus object's
// style on their line edit, and their context menu.

#include <jexrt/runtime/actor_context.h>

#include <QString>

#include <functional>

#include <cstdint>

class QAction;
class QLineEdit;
class QPoint;
class QWidget;

namespace jex::objects::compatible {

class QEditStyle;

// "#id:read-only { background-color: ...; }": the colour-table entry, or #f0f0f0 for 0.
QString readOnlyBackgroundRule(ActorContext& context, const QString& id, std::int64_t number);

// Replaces the widget's style by an edit style it owns; the styles it owned before are deleted.
QEditStyle* installEditStyle(ActorContext& context, QWidget* widget);

// Shows the line edit's standard menu with every entry disconnected, so that none acts by
// itself: without copy permission Cut and Copy are left out, and `prepare` sees each entry
// first. The text of the chosen entry; empty when none was chosen or the edit is gone.
QString execEditMenu(QLineEdit* edit, const QPoint& pos, bool copyable, const std::function<void(QAction*)>& prepare);

// Whether a menu entry's text is the line edit's translation of the entry.
bool isEditMenuEntry(const QString& text, const char* entry);

} // namespace jex::objects::compatible
