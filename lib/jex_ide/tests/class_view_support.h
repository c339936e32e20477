#pragma once

// A design-time actor for the class view's tests: a window actor of its own tab whose script
// declares two classes, Design::Helper (a plain class) and Design::MyEdit (a button), and a
// class view "cv" in the test's own actor that reports its events to "root.out".

#include "actor_support.h"

#include <jex_ide/objects/class_view_object.h>
#include <jex_ide/widgets/qjex_class_view.h>

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/widgets/base_widget.h>

#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

namespace jex::test {

inline constexpr char kClassViewScript[] =
    "JEX::IDE::ClassView cv { x = 0; y = 0; width = 420; height = 600;\n"
    "  function OnSelectChanged(e) { root.out.report(\"changed\", e.name); }\n"
    "  function OnSelectClicked(e) { root.out.report(\"clicked\"); }\n"
    "  function OnSelectModeClicked(e) { root.out.report(\"mode\"); }\n"
    "}\n";

class DesignActor {
public:
    bool start(const QString& locale) {
        QFile file(mDir.filePath(QStringLiteral("design.jex")));
        const QByteArray script =
            "namespace Design {\n"
            "  @meta(ide.description = \"helps\")\n"
            "  @meta(ide.description." + locale.toLatin1() + " = \"local help\") class Helper { }\n"
            "  class Tool extends Helper { }\n"
            "  @feature(value = \"Abstract\") @meta(ide.description = \"any shape\") class Shape { }\n"
            "  class MyEdit extends JEX::Common::UI::EditBox { }\n"
            "}\n";
        if (!mDir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
            return false;
        file.close();
        address = actors().makeWindowActor(ActorAddress(), &mTab,
                                           Actor::InitParams(QUrl::fromLocalFile(file.fileName())));
        const bool started = !address.isNull() && pumpUntil([this] { return running(); });
        EXPECT_TRUE(started) << "the design-time actor never declared its classes:\n" << script.toStdString();
        return started;
    }
    // Stops the actor and waits until it has left.
    bool stop() {
        if (address.isNull() || !actors().findSameThreadActor(address))
            return true;
        actors().unicast(ActorAddress(), address, Parcel(Actor::PH_Actor_Stop));
        return pumpUntil([this] { return !actors().findSameThreadActor(address); });
    }
    ~DesignActor() { stop(); }

    bool running() const {
        const std::shared_ptr<Actor> actor = actors().findSameThreadActor(address);
        return actor && actor->context().classManager().find(qname_t::fromString(string_t(u"Design::MyEdit")));
    }
    std::string id() const { return address.toString().toStdString(); }
    static ActorManager& actors() { return ContextWorld::app().actorManager(); }

    ActorAddress address;

private:
    QTemporaryDir mDir;
    BaseWidget mTab;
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
