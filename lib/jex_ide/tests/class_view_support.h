#pragma once

// A design-time actor for the class view's tests: a window actor of its own tab whose script
// declares two classes, Design::Helper (a plain class) and Design::MyEdit (a button), and a
// class view "cv" in the test's own actor that reports its events to "root.out".

#include "window_actor_support.h"

#include <jex_ide/objects/class_view_object.h>
#include <jex_ide/widgets/qjex_class_view.h>

#include <QToolBar>

namespace jex::test {

inline constexpr char kClassViewScript[] =
    "JEX::IDE::ClassView cv { x = 0; y = 0; width = 420; height = 600;\n"
    "  function OnSelectChanged(e) { root.out.report(\"changed\", e.name); }\n"
    "  function OnSelectClicked(e) { root.out.report(\"clicked\"); }\n"
    "  function OnSelectModeClicked(e) { root.out.report(\"mode\"); }\n"
    "}\n";

// The design-time actor: ready once its classes are declared.
class DesignActor : public WindowActorOfItsOwn {
public:
    bool start(const QString& locale) {
        const QByteArray script =
            "namespace Design {\n"
            "  @meta(ide.description = \"helps\")\n"
            "  @meta(ide.description." + locale.toLatin1() + " = \"local help\") class Helper { }\n"
            "  class Tool extends Helper { }\n"
            "  @feature(value = \"Abstract\") @meta(ide.description = \"any shape\") class Shape { }\n"
            "  class MyEdit extends JEX::Common::UI::EditBox { }\n"
            "}\n";
        const bool started = WindowActorOfItsOwn::start(script, [](Actor& actor) {
            return bool(actor.context().classManager().find(qname_t::fromString(string_t(u"Design::MyEdit"))));
        });
        EXPECT_TRUE(started) << "the design-time actor never declared its classes:\n" << script.toStdString();
        return started;
    }
};

// The row of the qualified class name, or null.
inline QFilterTreeWidgetItem* classRow(QFilterTreeWidget& tree, const char* qualified) {
    for (QFilterTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->data(0, objects::ide::QJEXClassView::QualifiedNameRole).toString() == QLatin1String(qualified))
            return *it;
    return nullptr;
}

// The tool bar button of the action whose text is given.
inline QAction* classViewAction(objects::ide::QJEXClassView& view, const char* text) {
    for (QAction* action : view.findChild<QToolBar*>()->actions())
        if (action->text() == QLatin1String(text))
            return action;
    return nullptr;
}

} // namespace jex::test
