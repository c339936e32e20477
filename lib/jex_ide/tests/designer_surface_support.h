#pragma once

// One IDE for a whole suite of design-surface tests: its script has opened the form document
// forms/Main.jex (a label on a form) in a tab of its shown window, whose design-time actor the tests' scripts
// reach by its contextId. Later scripts run in the IDE actor as further logins, where the
// Designer is "designerCore" as before. The suite stops the IDE at its end only: the last
// actor to leave ends the application.

#include "ide_actor_support.h"

#include "animation_support.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/design_utils.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/ide_ui_widget.h>
#include <jexrt/widgets/root_widget.h>

#include <jexc/common/source_holder.h>

#include <jex/types/exception.h>

#include <chrono>
#include <future>
#include <memory>

namespace jex::test {

class DesignerSurfaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sIde = new IdeActor;
        if (!sIde->start("print(\"opened \" + designerCore.text(designerCore.openFile(\"Main\", 65536, project, form, \"p\", "
                         "\"Main\", new Array(), \"\")));\n") ||
            sIde->printed(QStringLiteral("opened true")).size() != 1)
            return;
        sDocument = qobject_cast<IdeUiWidget*>(tabGroup(*sIde->window, 0)->currentWidget());
        // The design surface reads the document's script when it is shown in design mode.
        sIde->window->setGeometry(0, 0, 800, 600);
        sIde->window->show();
    }
    static void TearDownTestSuite() {
        letClearButtonFadesEnd();
        sIde->stop();
        delete sIde;
        sIde = nullptr;
        sDocument = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(sDocument.data(), nullptr) << sIde->logged();
        ASSERT_TRUE(pumpUntil([this] { return object(u"root.Main.label1") && surface().rootTracker(); }))
            << sIde->logged();
        context = sDocument->actorAddress().toString().toStdString();
    }

    static IdeActor& ide() { return *sIde; }
    IdeUiWidget& document() const { return *sDocument; }
    DesignWidget& surface() const { return *sDocument->designWidget(); }
    ActorContext& designContext() const { return sDocument->baseWidget()->rootWidget()->context(); }
    static ActorContext& ideContext() { return IdeActor::actors().findSameThreadActor(sIde->ide)->context(); }

    DesignUtils::Object object(const char16_t* path) const {
        return DesignUtils::findObjectByPathName(designContext(), string_t(path));
    }
    // The text of a property of the live object at the path; empty when there is none.
    QString text(const char16_t* path, const char16_t* property) const {
        const DesignUtils::Object found = object(path);
        return found ? found->property(symbol_t(string_t(property)), -1).get().toString().q_str() : QString();
    }
    // The labels on the form.
    int labels() const {
        const DesignUtils::Object form = object(u"root.Main");
        return form ? int(form->getChildren(qname_t::fromString(string_t(u"JEX::Common::UI::Label")),
                                            IJEXObject::EnumChildrenMode::WithArrayElements)
                              .size())
                    : -1;
    }
    // The document's script as the design surface's model renders it.
    QString script() const { return surface().scriptManager().toScript(); }
    // How many lines the IDE's script has printed that hold the text.
    static std::size_t count(const QString& part) {
        return sIde->logged().empty() ? 0 : std::size_t(QString::fromStdString(sIde->logged()).count(part));
    }

    // Runs the source in the IDE actor, on its own looper turn; empty when it ran to its end,
    // else what stopped it (the actor's handler takes most script exceptions: the marker line
    // printed last tells).
    static std::string run(const std::string& source) {
        using Result = JEXvmActor::InvokeResult;
        static int runs = 0;
        const QString marker = QStringLiteral("ran to the end %1.").arg(++runs);
        const std::string text = source + "print(\"" + marker.toStdString() + "\");\n";
        auto task = std::make_shared<std::packaged_task<Result(ActorContext&)>>([text](ActorContext& c) {
            try {
                c.engine().login(compiler::common::SourceHolder(QUrl(QStringLiteral("file:///test/surface.jex")),
                                                                string_t(QString::fromStdString(text))));
            } catch (const jex_exception& e) {
                return Result(Primitive::String(string_t(e.message())));
            }
            return Result(Primitive::String(string_t()));
        });
        std::future<Result> done = task->get_future();
        Parcel parcel(Actor::PH_RT_Invoke);
        parcel.writeAny(JEXvmActor::InvokeTask(task));
        if (!IdeActor::actors().unicast(ActorAddress(), sIde->ide, std::move(parcel)))
            return "the IDE actor is gone";
        if (!pumpUntil([&done] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
            return "the IDE actor did not run the script";
        const std::string thrown = std::get<Primitive>(done.get()).toString().q_str().toStdString();
        if (!thrown.empty())
            return thrown;
        return sIde->printed(marker).size() == 1 ? std::string() : "stopped early:\n" + sIde->logged();
    }

    std::string context;

private:
    static inline IdeActor* sIde = nullptr;
    static inline QPointer<IdeUiWidget> sDocument;
};

} // namespace jex::test
